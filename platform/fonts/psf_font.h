#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace pc {

// A console font in either PSF layout (version 1 or 2), as the host's console
// font packages ship them. Glyph rows are packed left to right, bit 7 of each
// row's first byte the leftmost pixel.
struct PsfFont {
  int width = 0;
  int height = 0;
  int row_bytes = 0;  // bytes of one glyph row: (width + 7) / 8
  int glyph_count = 0;
  std::vector<uint8_t> bitmaps;               // glyph_count * height * row_bytes
  std::unordered_map<char32_t, int> unicode;  // character to glyph; the first mapping wins

  // The glyph that draws `ch`, or -1 when the font's Unicode table has none.
  int glyph_for(char32_t ch) const;
  // Row `row` of glyph `glyph`; both in range.
  const uint8_t* row(int glyph, int row) const;
};

// Parses an uncompressed PSF image. Returns an error message, empty on success;
// a damaged image never reads outside `bytes`.
[[nodiscard]] std::string parse_psf(std::span<const uint8_t> bytes, PsfFont& font);

// Reads a PSF file, gzip-compressed or not, and parses it.
[[nodiscard]] std::string load_psf_file(const std::string& path, PsfFont& font);

}  // namespace pc
