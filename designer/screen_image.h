#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "designer/cp437_text.h"

namespace designer {

// A whole 80x25 screen in the layout of video memory and the binary screen file:
// cell (x, y) at (y - 1) * 160 + (x - 1) * 2, character then attribute.
using ScreenImage = std::array<uint8_t, 4000>;

inline constexpr size_t cell_offset(int x, int y) { return static_cast<size_t>((y - 1) * 160 + (x - 1) * 2); }

// Builds a screen image at compile time. Coordinates are screen positions; a
// write outside the screen stops the build, so a misplaced text cannot wrap.
class ImageBuilder {
 public:
  constexpr explicit ImageBuilder(uint8_t attr) { fill(1, 80, 1, 25, ' ', attr); }

  constexpr void put(int x, int y, uint8_t ch, uint8_t attr) {
    check(x, y);
    image_[cell_offset(x, y)] = ch;
    image_[cell_offset(x, y) + 1] = attr;
  }
  constexpr void fill(int x1, int x2, int y1, int y2, uint8_t ch, uint8_t attr) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) put(x, y, ch, attr);
  }
  constexpr void text(int x, int y, uint8_t attr, std::string_view utf8) {
    Cp437Text t = cp437(utf8);
    for (size_t i = 0; i < t.size; ++i) put(x + static_cast<int>(i), y, t[i], attr);
  }
  // The text centred between columns x1 and x2.
  constexpr void centred(int x1, int x2, int y, uint8_t attr, std::string_view utf8) {
    int width = static_cast<int>(cp437(utf8).size);
    text(x1 + (x2 - x1 + 1 - width) / 2, y, attr, utf8);
  }
  // Recolours columns x1 to x2 of row y, keeping the characters.
  constexpr void paint(int x1, int x2, int y, uint8_t attr) {
    for (int x = x1; x <= x2; ++x) {
      check(x, y);
      image_[cell_offset(x, y) + 1] = attr;
    }
  }
  // A single-line box; its inside is left as it is.
  constexpr void box(int x1, int x2, int y1, int y2, uint8_t attr) {
    put(x1, y1, 218, attr);
    put(x2, y1, 191, attr);
    put(x1, y2, 192, attr);
    put(x2, y2, 217, attr);
    fill(x1 + 1, x2 - 1, y1, y1, 196, attr);
    fill(x1 + 1, x2 - 1, y2, y2, 196, attr);
    for (int y = y1 + 1; y < y2; ++y) {
      put(x1, y, 179, attr);
      put(x2, y, 179, attr);
    }
  }
  // A divider across a box: tees at both sides joined by a line.
  constexpr void divider(int x1, int x2, int y, uint8_t attr) {
    put(x1, y, 195, attr);
    fill(x1 + 1, x2 - 1, y, y, 196, attr);
    put(x2, y, 180, attr);
  }

  constexpr uint8_t char_at(int x, int y) const { return image_[cell_offset(x, y)]; }
  constexpr const ScreenImage& image() const { return image_; }

 private:
  static constexpr void check(int x, int y) {
    if (x < 1 || x > 80 || y < 1 || y > 25) throw "cell outside the screen";
  }
  ScreenImage image_{};
};

}  // namespace designer
