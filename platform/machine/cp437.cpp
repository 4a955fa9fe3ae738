/*
 * Maps characters back to code page 437 through a table built on first use, and writes code page
 * text or single characters as UTF-8.
 */
#include "platform/machine/cp437.h"

#include <unordered_map>

namespace pc {

std::optional<uint8_t> cp437_from_unicode(char32_t ch) {
  static const std::unordered_map<char32_t, uint8_t> reverse = [] {
    std::unordered_map<char32_t, uint8_t> map;
    // Counts down so that the lowest code wins where several share a glyph; code 0 is never an
    // answer.
    for (int code = 255; code >= 1; --code) map[kCp437Glyphs[code]] = static_cast<uint8_t>(code);
    map[U' '] = 32;
    return map;
  }();
  auto it = reverse.find(ch);
  if (it == reverse.end()) return std::nullopt;
  return it->second;
}

void append_utf8(std::string& out, char32_t ch) {
  char bytes[4];
  out.append(bytes, cp437_detail::encode_utf8(ch, bytes));
}

std::string cp437_text_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto code = static_cast<uint8_t>(c);
    if (code < 32 || code == 127)
      out += c;
    else
      out += cp437_glyph_utf8(code);
  }
  return out;
}

}  // namespace pc
