#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// Code page 437 as the PC's display draws it: every one of the 256 codes is a
// glyph, the 32 control codes and 127 included (0 and 255 draw as blanks).
char32_t cp437_glyph(uint8_t code);

// The code page 437 code that draws this character, if any. Used by front-ends
// that receive text and by the tests' independent terminal.
std::optional<uint8_t> cp437_from_unicode(char32_t ch);

// Text as it leaves the PC for the host (standard output, text dumps): codes
// 32-255 become their glyphs in UTF-8; control codes 0-31 and 127 pass unchanged,
// so line ends stay line ends.
std::string cp437_text_to_utf8(std::string_view bytes);
// One glyph, controls included, for screen dumps.
void append_utf8(std::string& out, char32_t ch);

}  // namespace pc
