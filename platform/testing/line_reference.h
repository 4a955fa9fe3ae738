#pragma once
#include <cstdlib>
#include <utility>
#include <vector>

namespace pc::testing {

// The textbook integer line algorithm, step by step: the longer axis one pixel a
// step, the shorter one whenever the error term is above zero. The library's line
// must give exactly these pixels.
inline std::vector<std::pair<int, int>> textbook_line(int x1, int y1, int x2, int y2) {
  std::vector<std::pair<int, int>> out;
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  int x = x1, y = y1;
  if (dx >= dy) {
    int d = 2 * dy - dx;
    for (int i = 0; i <= dx; ++i, x += sx) {
      out.emplace_back(x, y);
      if (d > 0) {
        y += sy;
        d -= 2 * dx;
      }
      d += 2 * dy;
    }
  } else {
    int d = 2 * dx - dy;
    for (int i = 0; i <= dy; ++i, y += sy) {
      out.emplace_back(x, y);
      if (d > 0) {
        x += sx;
        d -= 2 * dy;
      }
      d += 2 * dx;
    }
  }
  return out;
}

}  // namespace pc::testing
