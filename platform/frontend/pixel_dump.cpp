/*
 * Reads the screen's colour numbers once and serialises them behind a short text header, either a
 * byte per pixel or packed eight to a byte.
 */
#include "platform/frontend/pixel_dump.h"

#include "platform/machine/graphics_pixels.h"

namespace pc {

std::optional<std::string> pixel_dump(const Machine& m, PixelDumpFormat format) {
  std::optional<GraphicsPixels> pixels = read_graphics_pixels(m);
  if (!pixels) return std::nullopt;
  std::string size = std::to_string(pixels->width) + " " + std::to_string(pixels->height) + "\n";
  if (format == PixelDumpFormat::pgm) {
    std::string out = "P5\n" + size + std::to_string(pixels->mode->colours - 1) + "\n";
    out.append(pixels->colours.begin(), pixels->colours.end());
    return out;
  }
  std::string out = "P4\n" + size;
  for (int y = 0; y < pixels->height; ++y) {
    for (int x = 0; x < pixels->width; x += 8) {
      uint8_t byte = 0;
      // The leftmost pixel goes to bit 7. If the width is not a multiple of 8, the row's last byte
      // keeps zero padding bits, as PBM expects.
      for (int bit = 0; bit < 8 && x + bit < pixels->width; ++bit)
        if (pixels->at(x + bit, y) != 0) byte = static_cast<uint8_t>(byte | (0x80 >> bit));
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace pc
