#include "designer/colour_codes.h"

namespace designer {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v < base ? v : -1;
}

// The fields hold at most four characters; a longer run of digits than any
// field can hold is not a colour and reads as 0, so the value cannot overflow.
int read_entry(std::string_view text, int base) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  int value = 0;
  for (char c : text) {
    int digit = digit_value(c, base);
    if (digit < 0) return 0;
    value = value * base + digit;
    if (value > 0xFFFFFF) return 0;
  }
  return negative ? -value : value;
}

}  // namespace

int read_decimal_entry(std::string_view text) { return read_entry(text, 10); }
int read_hex_entry(std::string_view text) { return read_entry(text, 16); }

}  // namespace designer
