#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace pc::testing {

// Text page 0 of a machine as a test reads and writes it: cells by 1-based column
// and row, in the video segment the adapter's mode uses.
inline uint32_t cell_address(const Machine& m, int x, int y, int which = 0) {
  return (uint32_t{m.text_segment()} << 4) + static_cast<uint32_t>((y - 1) * 160 + (x - 1) * 2 + which);
}
inline uint8_t char_at(const Machine& m, int x, int y) { return m.memory().read8(cell_address(m, x, y)); }
inline uint8_t attr_at(const Machine& m, int x, int y) { return m.memory().read8(cell_address(m, x, y, 1)); }
// The characters of columns x .. x + n - 1 of row y.
inline std::string text_at(const Machine& m, int x, int y, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(char_at(m, x + i, y));
  return s;
}
inline void put_text(Machine& m, int x, int y, const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i)
    m.memory().write8(cell_address(m, x + static_cast<int>(i), y), static_cast<uint8_t>(s[i]));
}
// The 4000-byte cell image of the page.
inline std::vector<uint8_t> screen_bytes(const Machine& m) {
  std::vector<uint8_t> bytes(4000);
  for (uint32_t i = 0; i < 4000; ++i) bytes[i] = m.memory().read8((uint32_t{m.text_segment()} << 4) + i);
  return bytes;
}

inline std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace pc::testing
