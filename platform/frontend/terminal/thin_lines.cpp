#include "platform/frontend/terminal/thin_lines.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pc {

namespace {

// Braille's dots by column and row: dots 1-3 and 7 down the left, 4-6 and 8
// down the right.
constexpr uint8_t kBrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
constexpr char32_t kBrailleBlank = U'\u2800';
// A line across (or down) the cell may leave this much of it uncovered.
constexpr double kWholeCell = 0.9;

// The character of a line at `place` (0 to 1 across the cell): the one-eighth
// block at the near edge, the box line in the middle, the block at the far edge.
char32_t line_at(double place, char32_t near_edge, char32_t middle, char32_t far_edge) {
  if (place < 1.0 / 3) return near_edge;
  if (place > 2.0 / 3) return far_edge;
  return middle;
}

}  // namespace

bool thin_line_cell(const GraphicsPixels& p, int x0, int y0, int x1, int y1, ThinLine& out) {
  int w = x1 - x0;
  int h = y1 - y0;
  if (w <= 0 || h <= 0) return false;
  std::array<int, 16> seen{};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ++seen[p.at(x, y) & 15];
  // The cell's commonest colour is its ground, the next one the line's.
  int bg = static_cast<int>(std::max_element(seen.begin(), seen.end()) - seen.begin());
  int fg = -1;
  int colours = 0;
  for (int c = 0; c < 16; ++c) {
    if (seen[c] == 0 || c == bg) continue;
    ++colours;
    fg = c;
  }
  if (colours != 1 || seen[fg] > kThinShare * w * h) return false;

  int top = y1, bottom = y0 - 1, left = x1, right = x0 - 1;
  std::vector<bool> column(static_cast<size_t>(w), false), row(static_cast<size_t>(h), false);
  uint8_t dots = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if ((p.at(x, y) & 15) != fg) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
      right = std::max(right, x);
      column[static_cast<size_t>(x - x0)] = true;
      row[static_cast<size_t>(y - y0)] = true;
      dots |= kBrailleBit[(x - x0) * 2 / w][(y - y0) * 4 / h];
    }
  }
  out.fg = static_cast<uint8_t>(fg);
  out.bg = static_cast<uint8_t>(bg);
  auto covered = [](const std::vector<bool>& along) {
    return static_cast<double>(std::count(along.begin(), along.end(), true)) /
           static_cast<double>(along.size());
  };
  if (bottom - top <= 1 && covered(column) >= kWholeCell) {
    out.ch = line_at((0.5 * (top + bottom) + 0.5 - y0) / h, U'\u2594', U'\u2500', U'\u2581');  // ▔ ─ ▁
  } else if (right - left <= 1 && covered(row) >= kWholeCell) {
    out.ch = line_at((0.5 * (left + right) + 0.5 - x0) / w, U'\u258F', U'\u2502', U'\u2595');  // ▏ │ ▕
  } else {
    out.ch = static_cast<char32_t>(kBrailleBlank + dots);
  }
  return true;
}

}  // namespace pc
