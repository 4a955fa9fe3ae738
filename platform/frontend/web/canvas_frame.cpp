/*
 * Finds which part of a new picture differs from the last one and brings the kept copies up to
 * date there. Rows are compared with the RGB copy through differing_bytes; a differing stretch is
 * copied into both buffers and widens one box around the changes. The RGB and RGBA buffers must
 * change together, since the next comparison trusts the RGB copy to match the RGBA one.
 */
#include "platform/frontend/web/canvas_frame.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {

// The first and one past the last byte at which two rows differ, compared a
// word at a time (the C library's memcmp goes byte by byte here); first ==
// size when they are equal.
struct ByteSpan {
  size_t first;
  size_t end;
};
// Rounds the span outwards to whole words, so equal bytes may lie inside it: if only byte 100 of
// 1920 differs, the result is 96 to 104.
ByteSpan differing_bytes(const uint8_t* a, const uint8_t* b, size_t size) {
  size_t words = size / 8;
  auto word = [](const uint8_t* p, size_t i) {
    uint64_t w;
    std::memcpy(&w, p + i * 8, 8);
    return w;
  };
  size_t first = size;
  for (size_t i = 0; i < words; ++i) {
    if (word(a, i) != word(b, i)) {
      first = i * 8;
      break;
    }
  }
  // No full word differs, so only the tail of up to seven bytes is left to compare.
  if (first == size) {
    for (size_t i = words * 8; i < size; ++i) {
      if (a[i] != b[i]) return ByteSpan{i, size};
    }
    return ByteSpan{size, size};
  }
  size_t end = size;
  while (end > words * 8 && a[end - 1] == b[end - 1]) --end;
  if (end == words * 8) {
    size_t i = words;
    while (i > first / 8 && word(a, i - 1) == word(b, i - 1)) --i;
    end = i * 8;
  }
  return ByteSpan{first, end};
}

}  // namespace

std::optional<PixelRect> CanvasFrame::update(const Picture& picture) {
  bool resized = picture.width != width_ || picture.height != height_;
  if (resized) {
    width_ = picture.width;
    height_ = picture.height;
    rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0xFF);
    rgb_.assign(rgba_.size() / 4 * 3, 0);
  }
  size_t row_bytes = static_cast<size_t>(width_) * 3;
  int left = width_, right = -1, top = height_, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_);
    const uint8_t* from = &picture.rgb[row * 3];
    uint8_t* kept = &rgb_[row * 3];
    // After a resize the RGB copy is all zeros, so black pixels would count as unchanged; each row
    // is taken whole instead.
    ByteSpan span = resized ? ByteSpan{0, row_bytes} : differing_bytes(from, kept, row_bytes);
    if (span.first == row_bytes) continue;
    int x0 = static_cast<int>(span.first / 3);
    int x1 = static_cast<int>((span.end + 2) / 3);  // one past the last pixel touched
    std::memcpy(kept + static_cast<size_t>(x0) * 3, from + static_cast<size_t>(x0) * 3,
                static_cast<size_t>(x1 - x0) * 3);
    uint8_t* to = &rgba_[(row + static_cast<size_t>(x0)) * 4];
    // The fourth byte is not written: it keeps the 0xFF that assign gave it.
    for (int x = x0; x < x1; ++x, to += 4) {
      const uint8_t* p = from + static_cast<size_t>(x) * 3;
      to[0] = p[0];
      to[1] = p[1];
      to[2] = p[2];
    }
    left = std::min(left, x0);
    right = std::max(right, x1 - 1);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  if (right < 0) return std::nullopt;
  return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace pc
