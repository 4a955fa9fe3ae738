#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

// The graphics library's character set: the 256 code page 437 glyphs in 8 by 8
// pixels, eight bytes a glyph from its top row, bit 7 the leftmost pixel. The
// table is generated at build time from the host's console fonts.
inline constexpr size_t kFont8x8Bytes = 256 * 8;
extern const std::array<uint8_t, kFont8x8Bytes> kFont8x8;

inline uint8_t font8x8_row(uint8_t code, int row) {
  return kFont8x8[size_t{code} * 8 + static_cast<size_t>(row & 7)];
}

}  // namespace pc
