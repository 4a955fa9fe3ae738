#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pc::testing {

// A 4000-byte screen image (a screen file, a PC_SCREEN_OUT cell image) with
// 1-based cell access; a cell outside it throws.
struct ScreenCells {
  std::vector<uint8_t> bytes;

  bool valid() const { return bytes.size() == 4000; }
  uint8_t ch(int x, int y) const { return bytes.at(static_cast<size_t>((y - 1) * 160 + (x - 1) * 2)); }
  uint8_t attr(int x, int y) const { return bytes.at(static_cast<size_t>((y - 1) * 160 + (x - 1) * 2 + 1)); }
  // The characters of columns x1 to x2 of row y.
  std::string text(int x1, int x2, int y) const;
};

ScreenCells read_screen(const std::filesystem::path& path);

}  // namespace pc::testing
