#pragma once
// The second script of the upper half of the character set: character classes,
// the composition of above vowels with tone marks, the order rules for typing,
// the normal form of a stored value, and the keyboard table. Pure functions.
#include <cstdint>
#include <string>
#include <string_view>

namespace screenlib::script {

constexpr bool is_combining(uint8_t c) { return c >= 215 && c <= 254; }
constexpr bool is_below(uint8_t c) { return c == 215 || c == 216 || c == 229; }
constexpr bool is_above_vowel(uint8_t c) { return c >= 217 && c <= 223; }
constexpr bool is_tone(uint8_t c) { return c >= 224 && c <= 228; }
constexpr bool is_glyph(uint8_t c) { return c >= 230 && c <= 254; }
constexpr bool is_above(uint8_t c) { return (c >= 217 && c <= 228) || is_glyph(c); }
constexpr bool is_f(uint8_t c) { return c >= 208 && c <= 212; }
constexpr bool is_g(uint8_t c) { return c >= 204 && c <= 207; }
// Characters that cannot carry a mark: the 7-bit printable range and 204-214.
constexpr bool refuses_mark(uint8_t c) { return (c >= 32 && c <= 127) || (c >= 204 && c <= 214); }

// The precomposed glyph of an above vowel and a tone mark, or 0 when the pair has none.
uint8_t compose(uint8_t vowel, uint8_t tone);
// The vowel and the tone carried by an above mark (0 where it carries none).
uint8_t vowel_of(uint8_t mark);
uint8_t tone_of(uint8_t mark);
// Merges an earlier above mark with a later one: the later mark's vowel and tone
// win where it has them; a pair without a glyph leaves the later mark alone.
uint8_t merge(uint8_t earlier, uint8_t later);

// Cells a string takes: its length less its combining characters.
size_t display_width(std::string_view s);
size_t combining_count(std::string_view s);

// Brings a value into the normal form: no F after F, no G after G (except 204
// after 206), a below mark before an above mark, at most one above mark.
std::string normalise(std::string_view value);

// Whether a spacing character of class F or G may follow `before` (has_before is
// false at the first position, where nothing is refused).
bool order_refuses(bool has_before, uint8_t before, uint8_t ch);

// The second-script keyboard: codes 32-127 map through the table, others pass.
uint8_t map_key(uint8_t ch);

}  // namespace screenlib::script
