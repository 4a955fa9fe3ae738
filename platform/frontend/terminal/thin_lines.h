#pragma once
#include <cstdint>

#include "platform/machine/graphics_pixels.h"

namespace pc {

// How one terminal cell of a graphics screen shown as symbols draws what lies
// under it (the pixels [x0, x1) x [y0, y1)) when that is a thin line or a few
// dots of one colour on another: a line across or down the whole cell as a
// line character at its place in the cell (top, middle or bottom; left,
// middle or right), anything else thin as Braille dots, 2 x 4 a cell. At the
// terminal's resolution these keep a line a line, where quadrants of two
// colours would make it a staircase of blocks.
struct ThinLine {
  char32_t ch = 0;
  uint8_t fg = 0;  // the line's colour
  uint8_t bg = 0;  // the cell's other colour
};
// False for what is not thin (areas, more than two colours, an empty cell),
// which the quadrants show well.
bool thin_line_cell(const GraphicsPixels& pixels, int x0, int y0, int x1, int y1, ThinLine& out);

// The most of a cell a thin line covers: a line one pixel wide through a cell
// covers a tenth of it or less; a filled area half or more.
inline constexpr double kThinShare = 0.3;

}  // namespace pc
