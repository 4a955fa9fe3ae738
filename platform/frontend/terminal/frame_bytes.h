#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/machine/cp437.h"

namespace pc {

// The bytes of one frame as the renderer builds them: a buffer that grows
// seldom and takes a cell's glyph as one four-byte store. A frame is thousands
// of appends of one to a few bytes, each of which a std::string would check,
// copy through memcpy and end with a terminating zero. The frame of a key (a
// character, a move) fits in the buffer's own bytes and takes no allocation.
class FrameBytes {
 public:
  FrameBytes() = default;
  FrameBytes(const FrameBytes&) = delete;
  FrameBytes& operator=(const FrameBytes&) = delete;

  FrameBytes& operator+=(char c) {
    room(1);
    *end_++ = c;
    return *this;
  }
  FrameBytes& operator+=(std::string_view text) {
    room(text.size());
    if (!text.empty()) std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
    return *this;
  }
  // The glyph code page 437 draws for `code`, in UTF-8.
  void add_glyph(uint8_t code) {
    room(4);
    end_ = put_glyph(end_, code);
  }
  // Writes the glyph at `at`, which has room for four bytes; the end of it.
  static char* put_glyph(char* at, uint8_t code) {
    std::memcpy(at, cp437_detail::kUtf8Glyphs.bytes[code].data(), 4);  // only the glyph's own stay
    return at + cp437_detail::kUtf8Glyphs.size[code];
  }
  void add_utf8(char32_t ch) {
    room(4);
    end_ += cp437_detail::encode_utf8(ch, end_);
  }
  // A number in decimal: counts, rows, columns, colours.
  void add_number(int n);
  // Room for `n` bytes, to be written from the pointer returned and then
  // taken with commit(the end of what was written): a run of glyphs goes in
  // without a check for each.
  char* reserve(size_t n) {
    room(n);
    return end_;
  }
  void commit(char* end) { end_ = end; }

  size_t size() const { return static_cast<size_t>(end_ - begin_); }
  bool empty() const { return end_ == begin_; }
  std::string_view view() const { return {begin_, size()}; }

 private:
  void room(size_t n) {
    if (static_cast<size_t>(limit_ - end_) < n) grow(n);
  }
  void grow(size_t n);

  std::array<char, 256> own_;  // only the bytes before end_ are ever read
  std::unique_ptr<char[]> heap_;
  char* begin_ = own_.data();
  char* end_ = begin_;
  char* limit_ = begin_ + own_.size();
};

}  // namespace pc
