#pragma once
#include <cstdint>
#include <span>

#include "xorsprite/xor_pic_window.h"

namespace xorsprite::testing {

// The rules of the two XorPic variants pixel by pixel, for checking the byte-wide
// blits and as the per-pixel peer of their benchmark. `toggle(offset, mask)`
// flips the bits `mask` of byte `offset` of the 16 KB screen memory at B800.

inline int picture_width(std::span<const uint8_t> p) { return p[2] | (p[3] << 8); }
inline int picture_height(std::span<const uint8_t> p) { return p[4] | (p[5] << 8); }

// Pixel (c, r) of the picture, r counted from its bottom row (the first stored).
inline bool picture_pixel(std::span<const uint8_t> p, int c, int r) {
  int row_bytes = (picture_width(p) + 7) / 8;
  return (p[6 + static_cast<size_t>(r * row_bytes + c / 8)] >> (7 - c % 8)) & 1;
}

// Screen pixel (x, y): even lines in the bank at 0, odd ones at 2000h, 80 bytes a
// line. A column past 639 is the same memory as the next row pair's start.
inline int screen_offset(int x, int y) { return (y & 1) * 0x2000 + (y / 2) * 80 + x / 8; }

// The screen variant: the picture's bottom-left pixel at (X, Y). A picture that
// starts left of the screen keeps its address, which is that of the column 640
// further right two rows higher (once for each 640 columns); there rows from
// 198 on are dropped, elsewhere from 200 on, and rows above the top. Within a
// row, pixels past the end of the row pair the picture started in are dropped.
template <typename Toggle>
void reference_screen_xor(std::span<const uint8_t> p, int X, int Y, Toggle toggle) {
  int W = picture_width(p), H = picture_height(p);
  if (X <= -W) return;
  int k = 0;
  while (X + 640 * k < 0) ++k;
  int bottom = k == 0 ? 200 : 198;
  for (int r = 0; r < H; ++r) {
    int y = Y - 2 * k - r;
    if (y < 0 || y >= bottom) continue;
    for (int c = 0; c < W; ++c) {
      int x = X + 640 * k + c;
      if (x >= 640 * (k + 1) || !picture_pixel(p, c, r)) continue;
      toggle(screen_offset(x, y), static_cast<uint8_t>(0x80 >> (x % 8)));
    }
  }
}

// The window variant: the picture's bottom-left pixel at (X, Y) from the window's
// top-left corner, every pixel inside the window drawn and none outside it.
template <typename Toggle>
void reference_window_xor(const XorWindowState& w, std::span<const uint8_t> p, int X, int Y, Toggle toggle) {
  int W = picture_width(p), H = picture_height(p);
  for (int r = 0; r < H; ++r) {
    int y = w.WinY1 + Y - r;
    if (y < w.WinY1 || y > w.WinY2) continue;
    for (int c = 0; c < W; ++c) {
      int x = w.WinX1 + X + c;
      if (x < w.WinX1 || x > w.WinX2 || !picture_pixel(p, c, r)) continue;
      toggle(screen_offset(x, y), static_cast<uint8_t>(0x80 >> (x % 8)));
    }
  }
}

}  // namespace xorsprite::testing
