#include "platform/frontend/sdl/picture_fit.h"

#include <cmath>

namespace pc {

PixelRect monitor_rect(int width, int height) {
  PixelRect r;
  if (width <= 0 || height <= 0) return r;
  if (static_cast<long>(width) * 3 <= static_cast<long>(height) * 4) {
    r.w = width;
    r.h = width * 3 / 4;
  } else {
    r.h = height;
    r.w = height * 4 / 3;
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

WindowSize opening_window_size(int picture_width, int usable_width, int usable_height) {
  WindowSize best{picture_width, picture_width * 3 / 4, 1};
  for (int scale = 2;; ++scale) {
    int w = picture_width * scale;
    int h = w * 3 / 4;
    if (w > usable_width || h > usable_height - kTitleBarAllowance) break;
    best = WindowSize{w, h, scale};
  }
  return best;
}

int output_pixel_of(int p, int pixels, int length) {
  // The centre of picture pixel p lies at (p + 0.5) * length / pixels output
  // pixels; the output pixel whose centre is nearest is that minus a half,
  // rounded.
  double centre = (p + 0.5) * length / pixels;
  auto x = static_cast<int>(std::lround(centre - 0.5));
  if (x < 0) x = 0;
  if (x >= length) x = length - 1;
  return x;
}

}  // namespace pc
