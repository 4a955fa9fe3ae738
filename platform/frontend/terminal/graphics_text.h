#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/graphics_pixels.h"

namespace pc {

// Text that the graphics library wrote into a graphics screen in its 8x8
// font, found again in the pixels: where a terminal shows the screen as
// symbols, 8 pixels of height are under half a cell, and the letters would
// become bars; shown as characters they stay readable.
//
// Only the font's printable ASCII glyphs on the 8-pixel grid the library's
// text mostly sits on are found, each exactly as the font draws it, in one
// colour, with nothing else in its 8x8 cell: a line or a picture that merely
// crosses a cell is never taken for a letter.
struct TextRun {
  int x = 0;  // the first glyph's top-left pixel
  int y = 0;
  std::string text;              // the glyphs, a blank cell between two as a space
  std::vector<uint8_t> colours;  // each character's colour (0 for a space)
};

class GraphicsTextFinder {
 public:
  // The glyphs of the 8x8 font, eight rows a code, bit 7 the leftmost pixel;
  // without them (no console fonts) nothing is found.
  explicit GraphicsTextFinder(const std::vector<uint8_t>& font_rows);

  // The runs of text in `pixels`, row band by row band, left to right. A run
  // holds glyphs with at most kMaxGap blank cells between two.
  std::vector<TextRun> find(const GraphicsPixels& pixels) const;
  static constexpr int kMaxGap = 2;

 private:
  struct Glyph {
    uint64_t pattern;
    char ch;
  };
  std::vector<Glyph> glyphs_;  // sorted by pattern
};

// The 8x8 glyphs of the console's 8-line font (the same the graphics library
// is built from), or nothing where the fonts are not installed.
std::vector<uint8_t> load_graphics_font_rows();

}  // namespace pc
