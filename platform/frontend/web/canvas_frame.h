#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/frontend/png/picture.h"
#include "platform/frontend/sdl/picture_fit.h"

namespace pc {

// The canvas's pixels as the page draws them (RGBA, opaque), kept so that only
// the rectangle that changed is sent: a typed key or a blinking cursor costs a
// few cells, not the screen.
class CanvasFrame {
 public:
  // Takes the picture's pixels; the box around those that changed, or nothing
  // when none did. A picture of another size changes the whole canvas.
  std::optional<PixelRect> update(const Picture& picture);

  const uint8_t* rgba() const { return rgba_.data(); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgba_;
  std::vector<uint8_t> rgb_;  // the same pixels as the picture has them, to compare with
};

}  // namespace pc
