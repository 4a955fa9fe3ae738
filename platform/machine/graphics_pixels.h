#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/machine/video_modes.h"

namespace pc {

class Machine;

// The picture a graphics mode shows, read the way the display reads video memory:
// one colour number a pixel, rows top to bottom. In mode 6 a pixel is 0 or 1, in
// modes 4 and 5 0-3 (the palette's entries), in the sixteen-colour modes 0-15.
struct GraphicsPixels {
  const GraphicsModeInfo* mode = nullptr;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> colours;  // width * height

  uint8_t at(int x, int y) const { return colours[static_cast<size_t>(y) * width + x]; }
};

// The pixels of the shown graphics mode, or nothing in a text mode. Reads never
// disturb the machine (the planes' latches stay as they are).
std::optional<GraphicsPixels> read_graphics_pixels(const Machine& machine);

// The colour number of one pixel of the shown graphics mode; (x, y) on the screen.
uint8_t graphics_pixel(const Machine& machine, const GraphicsModeInfo& mode, int x, int y);

}  // namespace pc
