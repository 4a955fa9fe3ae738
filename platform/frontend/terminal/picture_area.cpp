#include "platform/frontend/terminal/picture_area.h"

#include <algorithm>

namespace pc {

PictureArea fit_picture(int cols, int rows, CellSize cell) {
  if (!cell.known()) cell = CellSize{1, 2};
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
  long w = cell.width;
  long h = cell.height;
  // As high as the terminal, when that is not too wide for it: the width that
  // gives 4:3, rounded to the nearest cell.
  long wide = (8 * rows * h + 3 * w) / (6 * w);
  if (wide <= cols) return PictureArea{static_cast<int>(std::max(wide, 1L)), rows};
  long high = (6 * cols * w + 4 * h) / (8 * h);
  return PictureArea{cols, static_cast<int>(std::clamp(high, 1L, static_cast<long>(rows)))};
}

}  // namespace pc
