#pragma once
#include <cstddef>
#include <cstdint>

namespace pc {

// A character generator made at build time from the console fonts, for a build
// that has no font folder at run time (the page): the PcFont of one cell height.
struct BuiltinFont {
  int height;
  const uint8_t* rows;  // 256 * height
  const uint8_t* missing;
  size_t missing_count;
};

// The cell heights the adapters use: 8, 14 and 16 lines.
inline constexpr int kBuiltinFontCount = 3;
extern const BuiltinFont kBuiltinFonts[kBuiltinFontCount];

}  // namespace pc
