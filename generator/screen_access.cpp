/*
 * Reads the visible page from machine memory at the library's screen origin, turns such an image
 * into text, and shows error reports without losing row 25.
 */
#include "generator/screen_access.h"

#include "platform/machine/machine.h"
#include "screenlib/screenlib.h"

namespace generator {

ScreenImage ReadScreen(screenlib::ScreenLib& lib) {
  ScreenImage image{};
  const std::uint32_t base = lib.ScreenOrigin.linear();
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = lib.machine().memory().read8(base + static_cast<std::uint32_t>(i));
  }
  return image;
}

std::string TextScreenLines(const ScreenImage& image) {
  std::string text;
  for (std::size_t row = 0; row < 25; ++row) {
    std::string line;
    // Each cell is a character byte, then an attribute byte: row 2, column 3, counted from 0, is
    // at 2 * 160 + 6 = 326.
    for (std::size_t col = 0; col < 80; ++col) line += static_cast<char>(image[row * 160 + col * 2]);
    const auto last = line.find_last_not_of(' ');
    // A row of blanks becomes an empty line, keeping 25 lines.
    line.erase(last == std::string::npos ? 0 : last + 1);
    text += line;
    text += "\r\n";
  }
  return text;
}

void ReportOverScreen(screenlib::ScreenLib& lib, std::string_view message) {
  constexpr std::uint32_t kRow25 = 24 * 160;
  const std::uint32_t base = lib.ScreenOrigin.linear() + kRow25;
  std::array<std::uint8_t, 160> row{};
  // Must be read before the report overwrites it.
  for (std::uint32_t i = 0; i < row.size(); ++i) row[i] = lib.machine().memory().read8(base + i);
  lib.ReportError(message);
  for (std::uint32_t i = 0; i < row.size(); ++i) lib.machine().memory().write8(base + i, row[i]);
}

}  // namespace generator
