#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts/psf_font.h"

namespace pc {

// The 256 glyphs of the display's character generator, one per code page 437
// code, 8 pixels wide; bit 7 of a row is the leftmost pixel.
struct PcFont {
  int height = 0;
  std::vector<uint8_t> rows;  // 256 * height
  // Codes none of the fonts could draw; they show as a box outline.
  std::vector<uint8_t> missing;

  uint8_t row(uint8_t code, int r) const { return rows[static_cast<size_t>(code) * height + r]; }
};

// Where the host's console font package puts its fonts.
inline constexpr const char* kConsoleFontDir = "/usr/share/consolefonts";
inline constexpr const char* kConsoleFontPackage = "console-setup-linux";

// Builds the character generator from `fonts`, all 8 pixels wide and `height`
// high, by looking up each code's character in their Unicode tables; the first
// font that has it wins.
PcFont build_pc_font(const std::vector<PsfFont>& fonts, int height);

// The console fonts tried for each cell height, best first: later ones fill in
// the characters the earlier ones lack.
std::vector<std::string> console_font_names(int height);

// Loads the character generator for cells `height` lines high (8, 14 or 16) from
// the fonts in `font_dir`. Returns an error message, empty on success.
[[nodiscard]] std::string load_pc_font(int height, const std::string& font_dir, PcFont& font);

}  // namespace pc
