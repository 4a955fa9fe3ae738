#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/pixel_rect.h"

namespace pc {

// Calls plot(x, y) for each pixel of the line from (x1, y1) to (x2, y2) that lies in
// `clip`, from the first end on: the pixels of the classic integer line algorithm
// (Bresenham's, stepping the longer axis one pixel at a time and the shorter one
// when the error term passes zero), both ends included. Step j of n lies j pixels
// along the longer axis and floor((2 * minor * j + major - 1) / (2 * major)) along
// the shorter one, the error term's closed form, so the steps outside `clip` are
// never walked: a line costs at most the clip's size whatever its ends. The
// arithmetic is exact for ends within a million pixels of the origin (the
// library's are 16-bit). Returns the number of pixels plotted.
template <typename Plot>
int rasterise_line(int x1, int y1, int x2, int y2, const PixelRect& clip, Plot plot) {
  if (clip.empty()) return 0;
  int64_t dx = std::abs(int64_t{x2} - x1);
  int64_t dy = std::abs(int64_t{y2} - y1);
  int sx = x2 >= x1 ? 1 : -1;
  int sy = y2 >= y1 ? 1 : -1;
  bool x_major = dx >= dy;
  int64_t major = x_major ? dx : dy;
  int64_t minor = x_major ? dy : dx;
  int major_start = x_major ? x1 : y1;
  int major_step = x_major ? sx : sy;
  int lo = x_major ? clip.x1 : clip.y1;
  int hi = x_major ? clip.x2 : clip.y2;
  // The steps whose major coordinate lies within the clip.
  int64_t first = 0, last = major;
  if (major_step > 0) {
    first = std::max<int64_t>(first, int64_t{lo} - major_start);
    last = std::min<int64_t>(last, int64_t{hi} - major_start);
  } else {
    first = std::max<int64_t>(first, int64_t{major_start} - hi);
    last = std::min<int64_t>(last, int64_t{major_start} - lo);
  }
  int plotted = 0;
  for (int64_t j = first; j <= last; ++j) {
    int64_t along = major == 0 ? 0 : (2 * minor * j + major - 1) / (2 * major);
    int64_t x = x_major ? x1 + sx * j : x1 + sx * along;
    int64_t y = x_major ? y1 + sy * along : y1 + sy * j;
    if (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2) continue;
    plot(static_cast<int>(x), static_cast<int>(y));
    ++plotted;
  }
  return plotted;
}

}  // namespace pc
