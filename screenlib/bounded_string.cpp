/*
 * Cuts text to a declared maximum and converts it to and from Pascal short strings, where byte 0
 * is the length and the characters follow.
 */
#include "screenlib/screenlib.h"

namespace screenlib {

void BoundedString::assign(std::string_view text) { bytes.assign(text.substr(0, max)); }

BoundedString BoundedString::from_short_string(const uint8_t* short_string, uint8_t declared_max) {
  BoundedString s;
  s.max = declared_max;
  uint8_t n = short_string[0] > declared_max ? declared_max : short_string[0];
  s.bytes.assign(reinterpret_cast<const char*>(short_string + 1), n);
  return s;
}

void BoundedString::to_short_string(uint8_t* short_string) const {
  // Clamped again because `bytes` can also be filled without going through assign.
  size_t n = bytes.size() > max ? max : bytes.size();
  short_string[0] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) short_string[i + 1] = static_cast<uint8_t>(bytes[i]);
}

}  // namespace screenlib
