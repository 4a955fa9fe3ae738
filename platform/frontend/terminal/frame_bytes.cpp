#include "platform/frontend/terminal/frame_bytes.h"

#include <algorithm>
#include <charconv>

namespace pc {

void FrameBytes::add_number(int n) {
  // Rows, columns and counts: one or two digits, most often.
  if (n >= 0 && n < 100) {
    room(2);
    if (n >= 10) *end_++ = static_cast<char>('0' + n / 10);
    *end_++ = static_cast<char>('0' + n % 10);
    return;
  }
  room(12);
  end_ = std::to_chars(end_, end_ + 12, n).ptr;
}

void FrameBytes::grow(size_t n) {
  // A whole screen of text takes a few kilobytes.
  constexpr size_t kFirstOnTheHeap = 8192;
  size_t used = size();
  size_t capacity = std::max({kFirstOnTheHeap, 2 * static_cast<size_t>(limit_ - begin_), used + n});
  auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
  if (used != 0) std::memcpy(bigger.get(), begin_, used);
  heap_ = std::move(bigger);
  begin_ = heap_.get();
  end_ = begin_ + used;
  limit_ = begin_ + capacity;
}

}  // namespace pc
