#include "platform/testing/screen_compare.h"

#include <algorithm>
#include <cstdlib>

namespace pc::testing {

namespace {

// A pixel this far from the blank's colour, in one of its channels, is ink:
// low enough for the faint lines a smeared glyph leaves (about 47 on black).
constexpr int kInkThreshold = 24;
constexpr size_t kMaxReported = 8;

struct CellGeometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The picture's cells: of equal size, inside a border that is the same on
// both sides (a terminal's padding), the rest of a pixel going right and down.
CellGeometry geometry(const Picture& p, int cols, int rows) {
  CellGeometry g;
  g.width = p.width / cols;
  g.height = p.height / rows;
  g.left = (p.width - g.width * cols) / 2;
  g.top = (p.height - g.height * rows) / 2;
  return g;
}

struct Mean {
  int r = 0;
  int g = 0;
  int b = 0;
};

Mean mean_colour(const Picture& p, const CellGeometry& g, int row, int col) {
  long sum[3] = {0, 0, 0};
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      Rgb c = p.at(g.left + col * g.width + x, g.top + row * g.height + y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
    }
  }
  long n = static_cast<long>(g.width) * g.height;
  return Mean{static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

// The cell is of one colour throughout (a blank, in the headless picture).
bool uniform(const Picture& p, const CellGeometry& g, int row, int col) {
  Rgb first = p.at(g.left + col * g.width, g.top + row * g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (p.at(g.left + col * g.width + x, g.top + row * g.height + y) != first) return false;
  return true;
}

int distance(Rgb a, Mean b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string describe(Mean m) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", m.r, m.g, m.b);
  return text;
}

}  // namespace

std::vector<std::string> screen_differences(const Picture& headless, const Picture& shown,
                                            const ScreenCompareOptions& options) {
  std::vector<std::string> out;
  if (headless.width < options.cols || shown.width < options.cols || headless.height < options.rows ||
      shown.height < options.rows) {
    out.push_back("a picture is smaller than the screen's cells");
    return out;
  }
  CellGeometry h = geometry(headless, options.cols, options.rows);
  CellGeometry s = geometry(shown, options.cols, options.rows);
  auto skipped = [&](int row, int col) {
    return std::find(options.skip.begin(), options.skip.end(), std::pair{row, col}) != options.skip.end();
  };
  auto colour_at = [&](int row, int col) {
    return headless.at(h.left + col * h.width, h.top + row * h.height);
  };
  // A blank of this colour, or the screen's edge.
  auto blank_of = [&](int row, int col, Rgb colour) {
    if (col < 0 || col >= options.cols) return true;
    return !skipped(row, col) && uniform(headless, h, row, col) && colour_at(row, col) == colour;
  };
  auto report = [&](int row, int col, const std::string& what) {
    if (out.size() < kMaxReported)
      out.push_back("cell " + std::to_string(row) + "," + std::to_string(col) + ": " + what);
  };
  for (int row = 0; row < options.rows; ++row) {
    for (int col = 0; col < options.cols; ++col) {
      if (skipped(row, col)) continue;
      Mean want = mean_colour(headless, h, row, col);
      Mean got = mean_colour(shown, s, row, col);
      Rgb want_rgb{static_cast<uint8_t>(want.r), static_cast<uint8_t>(want.g), static_cast<uint8_t>(want.b)};
      if (distance(want_rgb, got) > options.tolerance) {
        report(row, col, "mean colour " + describe(got) + ", the headless picture's " + describe(want));
        continue;
      }
      // A blank between blanks of its colour: a neighbour's glyph may reach
      // into a cell legitimately, but here no glyph is near.
      Rgb colour = colour_at(row, col);
      if (!blank_of(row, col, colour) || !blank_of(row, col - 1, colour) || !blank_of(row, col + 1, colour))
        continue;
      for (int x = 0; x < s.width; ++x) {
        int inked = 0;
        for (int y = 0; y < s.height; ++y) {
          Rgb c = shown.at(s.left + col * s.width + x, s.top + row * s.height + y);
          Mean m{c.r, c.g, c.b};
          if (distance(colour, m) > kInkThreshold) ++inked;
        }
        // A line down the cell: ink that no glyph of this screen put there.
        if (inked * 2 >= s.height) {
          report(row, col, "stray ink in column " + std::to_string(x) + " of a blank cell");
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace pc::testing
