/*
 * Turns video memory back into a picture of colour numbers. read_graphics_pixels finds the current
 * mode and asks graphics_pixel for each point, which reads either the planes or the packed CGA
 * bytes.
 */
#include "platform/machine/graphics_pixels.h"

#include "platform/machine/machine.h"

namespace pc {

namespace {
constexpr uint32_t kCgaBase = 0xB8000;
constexpr uint32_t kCgaOddBank = 0x2000;
}  // namespace

uint8_t graphics_pixel(const Machine& m, const GraphicsModeInfo& mode, int x, int y) {
  if (mode.layout == PixelLayout::planes) {
    auto offset = static_cast<uint32_t>(y * (mode.width / 8) + x / 8);
    return m.planar_video().pixel(offset, x % 8);
  }
  // Odd rows lie 0x2000 above the even ones: row 3 starts at 0xB8000 + 80 + 0x2000 = 0xBA050.
  uint32_t row = kCgaBase + static_cast<uint32_t>(y / 2) * 80 + static_cast<uint32_t>(y & 1) * kCgaOddBank;
  int pixels_per_byte = 8 / mode.bits_per_pixel;
  uint8_t byte = m.memory().data()[row + static_cast<uint32_t>(x / pixels_per_byte)];
  // The leftmost pixel is in the top bits. At 2 bits a pixel, x = 5 is the second pixel of byte 1,
  // so the shift is 4.
  int shift = 8 - mode.bits_per_pixel * (x % pixels_per_byte + 1);
  return static_cast<uint8_t>((byte >> shift) & ((1 << mode.bits_per_pixel) - 1));
}

std::optional<GraphicsPixels> read_graphics_pixels(const Machine& m) {
  const GraphicsModeInfo* mode = graphics_mode_info(m.video_mode());
  if (!mode) return std::nullopt;
  GraphicsPixels out;
  out.mode = mode;
  out.width = mode->width;
  out.height = mode->height;
  out.colours.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.colours[static_cast<size_t>(y) * out.width + x] = graphics_pixel(m, *mode, x, y);
  return out;
}

}  // namespace pc
