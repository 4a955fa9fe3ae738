#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/run_program_for_test.h"
#include "platform/testing/screen_cells.h"

namespace pc::testing {

// One headless run of a program in `dir` typing `keys`: how it ended, and the
// screen it left (the PC_SCREEN_OUT cell image; empty when none was written).
struct HeadlessRun {
  RunResult result;
  ScreenCells screen;

  uint8_t ch(int x, int y) const { return screen.ch(x, y); }
  uint8_t attr(int x, int y) const { return screen.attr(x, y); }
  std::string text(int x1, int x2, int y) const { return screen.text(x1, x2, y); }
};

HeadlessRun run_headless(const std::string& program, const std::string& dir, const std::string& keys,
                         const std::vector<std::string>& args = {},
                         const std::map<std::string, std::string>& env = {});

}  // namespace pc::testing
