/*
 * Turns text, byte lists and numbers into printable strings that name a failing case.
 */
#include "platform/testing/table_case.h"

#include <cstdio>

namespace pc::testing {

std::string shown(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would be sign-extended in the hex;
    // as unsigned, 0xE9 comes out as \xe9.
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte > 0x7E) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string shown_bytes(std::span<const uint8_t> bytes) {
  std::string out = "{";
  for (uint8_t b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", b);
    // Only the brace is there before the first byte, so spaces fall just between pairs.
    if (out.size() > 1) out += ' ';
    out += hex;
  }
  return out + "}";
}

namespace detail {
std::string shown_hex(unsigned long long value) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%llX", value);
  return hex;
}
}  // namespace detail

}  // namespace pc::testing
