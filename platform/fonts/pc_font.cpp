/*
 * Builds one 256-glyph character generator out of several console fonts. build_pc_font turns each
 * code into its character and searches the fonts in list order, then searches them again for a
 * look-alike if the character has one. A code that still has no glyph is recorded as missing and
 * drawn as a box, so every code ends with pixels or an outline.
 */
#include "platform/fonts/pc_font.h"

#include "platform/machine/cp437.h"

namespace pc {

namespace {

// Stand-ins for characters the console fonts spell with a neighbouring code
// point: the fonts draw the pointers of codes 10h and 11h as the triangles
// U+25B6 and U+25C0, and code FFh (no-break space) is a blank.
char32_t look_alike(char32_t ch) {
  switch (ch) {
    case U'\u25BA': return U'\u25B6';
    case U'\u25C4': return U'\u25C0';
    case U'\u00A0': return U' ';
    default: return 0;
  }
}

bool fits(const PsfFont& f, int height) { return f.width == 8 && f.height == height; }

bool find_glyph(const std::vector<PsfFont>& fonts, int height, char32_t ch, const PsfFont*& font,
                int& glyph) {
  for (const PsfFont& f : fonts) {
    if (!fits(f, height)) continue;
    glyph = f.glyph_for(ch);
    if (glyph >= 0) {
      font = &f;
      return true;
    }
  }
  return false;
}

void draw_box_outline(PcFont& out, uint8_t code) {
  for (int r = 0; r < out.height; ++r) {
    bool edge = r == 0 || r == out.height - 1;
    out.rows[static_cast<size_t>(code) * out.height + r] = edge ? 0xFF : 0x81;
  }
}

}  // namespace

PcFont build_pc_font(const std::vector<PsfFont>& fonts, int height) {
  PcFont out;
  out.height = height;
  out.rows.assign(static_cast<size_t>(256) * height, 0);
  for (int code = 0; code < 256; ++code) {
    auto c = static_cast<uint8_t>(code);
    char32_t ch = cp437_glyph(c);
    const PsfFont* font = nullptr;
    int glyph = -1;
    bool found = find_glyph(fonts, height, ch, font, glyph);
    // The second search starts only after the whole list has failed, so an exact glyph in the last
    // font beats a look-alike in the first.
    if (!found && look_alike(ch) != 0) found = find_glyph(fonts, height, look_alike(ch), font, glyph);
    if (!found) {
      out.missing.push_back(c);
      draw_box_outline(out, c);
      continue;
    }
    // One byte a row is enough because fits() lets through only fonts 8 pixels wide.
    for (int r = 0; r < height; ++r) out.rows[static_cast<size_t>(code) * height + r] = *font->row(glyph, r);
  }
  return out;
}

std::vector<std::string> console_font_names(int height) {
  switch (height) {
    case 8: return {"Uni2-VGA8", "FullGreek-VGA8", "FullCyrSlav-VGA8"};
    case 14: return {"Uni2-VGA14", "FullCyrSlav-Fixed14", "FullGreek-VGA14"};
    case 16: return {"Uni2-VGA16", "FullGreek-VGA16"};
    default: return {};
  }
}

}  // namespace pc
