#pragma once
// Pictures in the tests beside the PNG files (png_reading.h): screenshots, and
// exact comparisons of a window's picture with the picture of the same state.
#include <string>
#include <vector>

#include "platform/frontend/png/picture.h"

namespace pc::testing {

// A binary PPM (P6, 8 or 16 bits a sample), as `import ... ppm:-` writes one;
// empty when the bytes are not one.
Picture read_ppm(const std::string& bytes);

// The picture a window shows in `rect` (x, y, w, h of `shot`), taken back to
// `width` by `height` pixels: each pixel read where nearest-neighbour scaling
// put it for certain (the output pixel nearest its centre). The window must be
// at least as large as the picture; empty when `rect` is empty or outside.
Picture unscale(const Picture& shot, int x, int y, int w, int h, int width, int height);

// The text cells (column, row) of `cell_w` by `cell_h` pixels in which two
// pictures of one size differ; every cell when the sizes differ.
struct Cell {
  int column = 0;
  int row = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};
std::vector<Cell> differing_cells(const Picture& a, const Picture& b, int cell_w, int cell_h);

}  // namespace pc::testing
