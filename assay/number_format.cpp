#include "assay/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace assay {

namespace {

// A finite value's magnitude as 15 significant decimal digits and the power of
// ten of the first: value = d.dddddddddddddd x 10^exponent. Fifteen digits are
// what a double holds for certain, so a value that was typed or computed as an
// exact half (2.0005, 1.00000000005) rounds up as written, whatever binary
// neighbour stands for it.
struct Digits {
  std::string digits;  // 15 characters, the first not 0 unless the value is 0
  int exponent = 0;
};

Digits DecimalDigits(double magnitude) {
  char text[40];
  auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14);
  std::string_view s(text, static_cast<size_t>(result.ptr - text));
  Digits d;
  d.digits.assign(1, s[0]);
  d.digits.append(s.substr(2, 14));
  d.exponent = std::atoi(std::string(s.substr(s.find('e') + 1)).c_str());
  return d;
}

// The first `count` digits, rounded half up at the next one; the carry may make
// the result one digit longer ("999" rounded gives "1000"). count may be 0 or
// less: nothing is kept, and the rounding can still give "1".
std::string RoundedDigits(const std::string& digits, int count) {
  if (count >= static_cast<int>(digits.size())) return digits + std::string(count - digits.size(), '0');
  std::string kept = count > 0 ? digits.substr(0, static_cast<size_t>(count)) : std::string();
  char next = count >= 0 ? digits[static_cast<size_t>(count)] : '0';
  if (next < '5') return kept.empty() ? "0" : kept;
  int i = static_cast<int>(kept.size()) - 1;
  for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) kept[static_cast<size_t>(i)] = '0';
  if (i >= 0)
    ++kept[static_cast<size_t>(i)];
  else
    kept.insert(kept.begin(), '1');
  return kept;
}

// The guard for a value that is not a real at all. The program checks its
// results before it writes them, so this is never reached by them; it keeps an
// infinity or a NaN off the screen, the file and the paper whatever happens.
constexpr const char* kNotANumber = "OVERFLOW";

}  // namespace

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return kNotANumber;
  std::string sign = value < 0 ? "-" : "";
  if (value == 0) {
    std::string zero = "0";
    if (decimals > 0) zero.append(".").append(static_cast<size_t>(decimals), '0');
    return zero;
  }
  Digits d = DecimalDigits(std::fabs(value));
  // The digits up to the one worth 10^-decimals, as one integer.
  std::string units = RoundedDigits(d.digits, d.exponent + decimals + 1);
  if (units.size() < static_cast<size_t>(decimals) + 1)
    units.insert(0, static_cast<size_t>(decimals) + 1 - units.size(), '0');
  std::string whole = units.substr(0, units.size() - static_cast<size_t>(decimals));
  if (decimals == 0) return sign + whole;
  return sign + whole + "." + units.substr(whole.size());
}

std::string FormatExponent(double value) {
  if (!std::isfinite(value)) return kNotANumber;
  if (value == 0) return " 0.0000000000E+00";
  Digits d = DecimalDigits(std::fabs(value));
  std::string kept = RoundedDigits(d.digits, 11);
  int exponent = d.exponent;
  if (kept.size() > 11) {
    kept.pop_back();
    ++exponent;
  }
  std::string out = value < 0 ? "-" : " ";
  out += kept[0];
  out += '.';
  out += kept.substr(1);
  out += exponent < 0 ? "E-" : "E+";
  int e = std::abs(exponent);
  if (e < 10) out += '0';
  out += std::to_string(e);
  return out;
}

double AtRealPrecision(double value) {
  if (!std::isfinite(value)) return value;
  std::string text = FormatExponent(value);
  // from_chars takes no blank for the sign.
  size_t start = text[0] == ' ' ? 1 : 0;
  double rounded = 0;
  std::from_chars(text.data() + start, text.data() + text.size(), rounded);
  return rounded;
}

}  // namespace assay
