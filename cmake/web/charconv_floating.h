#pragma once
// The browser build's C++ library (emscripten's libc++ 13) has <charconv>'s
// integer conversions only. This header, put before every source of that build
// by the compiler (-include), adds the two floating-point ones the suite uses,
// through the C library, whose locale there is always "C": from_chars of a
// double in the general format and to_chars of a double with a precision.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  // from_chars takes no white space, sign + nor "0x"; strtod would.
  if (first == last || isspace(static_cast<unsigned char>(*first)) || *first == '+')
    return {first, errc::invalid_argument};
  string text(first, last);
  if (text.find_first_of("xXpP") != string::npos) return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  double parsed = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, errc::result_out_of_range};
  value = parsed;
  return {ptr, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  const char* spec = format == chars_format::scientific ? "%.*e"
                     : format == chars_format::fixed    ? "%.*f"
                                                        : "%.*g";
  char text[400];
  int n = snprintf(text, sizeof text, spec, precision, value);
  if (n < 0 || n >= static_cast<int>(sizeof text) || n > last - first) return {last, errc::value_too_large};
  for (int i = 0; i < n; ++i) first[i] = text[i];
  return {first + n, errc{}};
}

}  // namespace std
