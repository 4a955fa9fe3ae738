#pragma once
// A terminal window's picture against the headless front-end's picture of the
// same screen, compared as a person looks at them: cell by cell, each cell
// shrunk to its mean colour (the pictures downscaled to one pixel a cell), with
// a tolerance for the terminal's font; and no stray ink in blank areas, where
// a terminal that repaints badly leaves thin lines.
#include <string>
#include <utility>
#include <vector>

#include "platform/frontend/png/picture.h"

namespace pc::testing {

struct ScreenCompareOptions {
  int cols = 80;
  int rows = 25;
  // The most a cell's mean colour may differ, in any of red, green and blue.
  int tolerance = 48;
  // Cells (row, column, from 0) left out: where the two draw a cursor.
  std::vector<std::pair<int, int>> skip;
};

// Empty when `shown` (a terminal window's picture: the cells inside an even
// border) shows the screen that `headless` (a picture of the headless
// front-end, cells without a border) shows; else a line for each of the first
// cells that differ, saying how.
std::vector<std::string> screen_differences(const Picture& headless, const Picture& shown,
                                            const ScreenCompareOptions& options = {});

}  // namespace pc::testing
