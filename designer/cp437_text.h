#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace designer {

// Code page 437 text made at compile time from UTF-8 source text, so that the
// designer's frames and lettering read as what they draw. Only ASCII and the line
// and block glyphs the designer uses are known; any other character stops the
// build (a throw in a constant expression).
struct Cp437Text {
  static constexpr size_t kCapacity = 96;
  std::array<char, kCapacity> bytes{};
  size_t size = 0;

  constexpr std::string_view view() const { return {bytes.data(), size}; }
  constexpr uint8_t operator[](size_t i) const { return static_cast<uint8_t>(bytes[i]); }
};

namespace cp437_detail {

struct GlyphCode {
  char32_t glyph;
  uint8_t code;
};

inline constexpr std::array<GlyphCode, 48> kGlyphs = {{
    {U'░', 176}, {U'▒', 177}, {U'▓', 178}, {U'│', 179}, {U'┤', 180}, {U'╡', 181}, {U'╢', 182}, {U'╖', 183},
    {U'╕', 184}, {U'╣', 185}, {U'║', 186}, {U'╗', 187}, {U'╝', 188}, {U'╜', 189}, {U'╛', 190}, {U'┐', 191},
    {U'└', 192}, {U'┴', 193}, {U'┬', 194}, {U'├', 195}, {U'─', 196}, {U'┼', 197}, {U'╞', 198}, {U'╟', 199},
    {U'╚', 200}, {U'╔', 201}, {U'╩', 202}, {U'╦', 203}, {U'╠', 204}, {U'═', 205}, {U'╬', 206}, {U'╧', 207},
    {U'╨', 208}, {U'╤', 209}, {U'╥', 210}, {U'╙', 211}, {U'╘', 212}, {U'╒', 213}, {U'╓', 214}, {U'╫', 215},
    {U'╪', 216}, {U'┘', 217}, {U'┌', 218}, {U'█', 219}, {U'▄', 220}, {U'▌', 221}, {U'▐', 222}, {U'▀', 223},
}};

constexpr uint8_t code_of(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<uint8_t>(glyph);
  for (const GlyphCode& g : kGlyphs) {
    if (g.glyph == glyph) return g.code;
  }
  throw "character without a code page 437 code in designer text";
}

}  // namespace cp437_detail

constexpr Cp437Text cp437(std::string_view utf8) {
  Cp437Text out;
  size_t i = 0;
  while (i < utf8.size()) {
    auto lead = static_cast<uint8_t>(utf8[i]);
    char32_t glyph = 0;
    size_t length = 1;
    if (lead < 0x80) {
      glyph = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      glyph = lead & 0x1Fu;
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      glyph = lead & 0x0Fu;
      length = 3;
    } else {
      throw "unexpected UTF-8 sequence in designer text";
    }
    if (i + length > utf8.size()) throw "truncated UTF-8 sequence in designer text";
    for (size_t k = 1; k < length; ++k) glyph = (glyph << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3Fu);
    if (out.size == Cp437Text::kCapacity) throw "designer text too long";
    out.bytes[out.size++] = static_cast<char>(cp437_detail::code_of(glyph));
    i += length;
  }
  return out;
}

}  // namespace designer
