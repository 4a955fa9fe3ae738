/*
 * Gives tests the means to compare pictures: it parses binary PPM data, brings a scaled screenshot
 * back to its unscaled size, and lists the cells in which two pictures differ. Unusable input to
 * the first two yields an empty picture instead of an exception, so callers should check the size.
 */
#include "platform/testing/pictures.h"

#include <algorithm>
#include <cctype>

#include "platform/frontend/sdl/picture_fit.h"

namespace pc::testing {

Picture read_ppm(const std::string& bytes) {
  // P6, whitespace, width, height, maximum (255), one whitespace byte, pixels.
  size_t at = 0;
  // Reads the next decimal number after any whitespace and '#' comments; -1 means no digits or a
  // value above 100000. That cap also keeps width * height * 3 at 30000000000 or less, which fits
  // a 64-bit long.
  auto field = [&]() -> long {
    while (at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
      if (bytes[at] == '#')
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      else
        ++at;
    }
    long value = 0;
    bool any = false;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
      value = value * 10 + (bytes[at++] - '0');
      any = true;
      if (value > 100000) return -1;
    }
    return any ? value : -1;
  };
  if (bytes.rfind("P6", 0) != 0) return {};
  at = 2;
  long w = field();
  long h = field();
  long max = field();
  // The last test makes sure the single separator byte exists before it is stepped over, so the
  // subtraction from the size below can't wrap.
  if (w <= 0 || h <= 0 || (max != 255 && max != 65535) || at >= bytes.size()) return {};
  ++at;
  // Two bytes a sample when the maximum needs them, the high one first.
  size_t sample = max == 255 ? 1 : 2;
  auto count = static_cast<size_t>(w * h * 3);
  if (bytes.size() - at < count * sample) return {};
  Picture pic(static_cast<int>(w), static_cast<int>(h));
  // Keeps the first byte of each sample: a 16-bit sample stored as 0x12 0x34 becomes 0x12.
  for (size_t i = 0; i < count; ++i) pic.rgb[i] = static_cast<uint8_t>(bytes[at + i * sample]);
  return pic;
}

Picture unscale(const Picture& shot, int x, int y, int w, int h, int width, int height) {
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > shot.width || y + h > shot.height) return Picture{};
  Picture out(width, height);
  for (int py = 0; py < height; ++py) {
    // One screenshot pixel is read for each result pixel, with no averaging, so colours come back
    // exactly as they were shown.
    int sy = y + output_pixel_of(py, height, h);
    for (int px = 0; px < width; ++px) out.set(px, py, shot.at(x + output_pixel_of(px, width, w), sy));
  }
  return out;
}

std::vector<Cell> differing_cells(const Picture& a, const Picture& b, int cell_w, int cell_h) {
  std::vector<Cell> cells;
  // Rounds up so that a partial cell at the edge counts: 100 pixels in cells of 8 make 13 columns,
  // the last one 4 pixels wide.
  int columns = (std::max(a.width, b.width) + cell_w - 1) / cell_w;
  int rows = (std::max(a.height, b.height) + cell_h - 1) / cell_h;
  bool same_size = a.width == b.width && a.height == b.height;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Pictures of different sizes report every cell without comparing pixels; otherwise the scan
      // of a cell stops at its first differing pixel.
      bool differs = !same_size;
      for (int y = row * cell_h; same_size && !differs && y < std::min(a.height, (row + 1) * cell_h); ++y)
        for (int x = column * cell_w; !differs && x < std::min(a.width, (column + 1) * cell_w); ++x)
          differs = !(a.at(x, y) == b.at(x, y));
      if (differs) cells.push_back(Cell{column, row});
    }
  }
  return cells;
}

}  // namespace pc::testing
