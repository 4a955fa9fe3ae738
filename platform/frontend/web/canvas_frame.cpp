#include "platform/frontend/web/canvas_frame.h"

#include <algorithm>

namespace pc {

std::optional<PixelBox> CanvasFrame::update(const Picture& picture) {
  bool resized = picture.width != width_ || picture.height != height_;
  if (resized) {
    width_ = picture.width;
    height_ = picture.height;
    rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0xFF);
  }
  int left = width_, right = -1, top = height_, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_);
    const uint8_t* from = &picture.rgb[row * 3];
    uint8_t* to = &rgba_[row * 4];
    for (int x = 0; x < width_; ++x, from += 3, to += 4) {
      if (!resized && from[0] == to[0] && from[1] == to[1] && from[2] == to[2]) continue;
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return PixelBox{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace pc
