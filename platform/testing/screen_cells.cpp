/*
 * Loads a screen image from a file and reads part of a row as text, both end columns included.
 */
#include "platform/testing/screen_cells.h"

#include "platform/testing/test_files.h"

namespace pc::testing {

std::string ScreenCells::text(int x1, int x2, int y) const {
  std::string out;
  for (int x = x1; x <= x2; ++x) out += static_cast<char>(ch(x, y));
  return out;
}

ScreenCells read_screen(const std::filesystem::path& path) { return ScreenCells{read_bytes(path)}; }

}  // namespace pc::testing
