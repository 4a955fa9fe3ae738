/*
 * Reads text back out of a graphics screen by comparing whole cells of pixels with font glyphs.
 * The constructor packs each usable glyph into 64 bits and sorts them; find packs each cell of the
 * grid the same way and looks it up by binary search, joining matches along a band into runs. The
 * bit order of the two packings has to stay equal, or glyphs stop matching.
 */
#include "platform/frontend/terminal/graphics_text.h"

#include <algorithm>

#include "platform/fonts/pc_font.h"

namespace pc {

namespace {

constexpr int kCell = 8;
constexpr int kFirstPrintable = 0x21;
constexpr int kLastPrintable = 0x7E;

// The cell at (x, y) as 64 bits, its top row in the highest byte and bit 7 of
// each row its leftmost pixel, and the colour of its lit pixels: false when
// they have more than one.
bool cell_pattern(const GraphicsPixels& p, int x, int y, uint64_t& pattern, uint8_t& colour) {
  pattern = 0;
  colour = 0;
  for (int row = 0; row < kCell; ++row) {
    uint64_t bits = 0;
    for (int col = 0; col < kCell; ++col) {
      uint8_t c = p.at(x + col, y + row);
      if (c == 0) continue;
      // Leaves the pattern half built, so the caller must test the result before it accepts a
      // match.
      if (colour != 0 && c != colour) return false;
      colour = c;
      bits |= uint64_t{0x80} >> col;
    }
    pattern = (pattern << 8) | bits;
  }
  return true;
}

}  // namespace

GraphicsTextFinder::GraphicsTextFinder(const std::vector<uint8_t>& font_rows) {
  // Too few rows for 256 codes leave glyphs_ empty, and find then returns no runs.
  if (font_rows.size() < size_t{256} * kCell) return;
  for (int code = kFirstPrintable; code <= kLastPrintable; ++code) {
    uint64_t pattern = 0;
    for (int row = 0; row < kCell; ++row) pattern = (pattern << 8) | font_rows[size_t(code) * kCell + row];
    // A glyph drawn like another (or like nothing) could not be told apart.
    bool unique = pattern != 0 && std::none_of(glyphs_.begin(), glyphs_.end(),
                                               [&](const Glyph& g) { return g.pattern == pattern; });
    if (unique) glyphs_.push_back({pattern, static_cast<char>(code)});
  }
  std::sort(glyphs_.begin(), glyphs_.end(),
            [](const Glyph& a, const Glyph& b) { return a.pattern < b.pattern; });
}

std::vector<TextRun> GraphicsTextFinder::find(const GraphicsPixels& p) const {
  std::vector<TextRun> runs;
  if (glyphs_.empty() || !p.mode) return runs;
  for (int y = 0; y + kCell <= p.height; y += kCell) {
    TextRun run;
    int blanks = 0;
    auto flush = [&] {
      if (!run.text.empty()) runs.push_back(run);
      run = TextRun{};
      blanks = 0;
    };
    for (int x = 0; x + kCell <= p.width; x += kCell) {
      uint64_t pattern = 0;
      uint8_t colour = 0;
      bool one_colour = cell_pattern(p, x, y, pattern, colour);
      if (one_colour && pattern == 0) {
        // Blanks before the first glyph are not counted; a third blank in a row after a glyph ends
        // the run.
        if (!run.text.empty() && ++blanks > kMaxGap) flush();
        continue;
      }
      auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), pattern,
                                 [](const Glyph& g, uint64_t want) { return g.pattern < want; });
      if (!one_colour || it == glyphs_.end() || it->pattern != pattern) {
        flush();
        continue;
      }
      if (run.text.empty()) {
        run.x = x;
        run.y = y;
      }
      // Blanks are added only once another glyph follows, so a run never ends in spaces; the
      // colours get a 0 for each to stay in step with the text.
      run.text.append(static_cast<size_t>(blanks), ' ');
      run.colours.insert(run.colours.end(), static_cast<size_t>(blanks), 0);
      blanks = 0;
      run.text += it->ch;
      run.colours.push_back(colour);
    }
    // Ends the run with its band, so that no run carries on into the next.
    flush();
  }
  return runs;
}

std::vector<uint8_t> load_graphics_font_rows() {
  PcFont font;
  if (!load_pc_font(kCell, kConsoleFontDir, font).empty()) return {};
  return font.rows;
}

}  // namespace pc
