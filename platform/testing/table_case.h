#pragma once
// The one way a table of cases names its failing row: by its inputs, shown so
// that they can be read back and typed again. Text is quoted with its control
// bytes escaped (an ESC shows as \x1b and never reaches the terminal), byte
// lists are hex, numbers decimal unless wrapped in Hex.
//
//   for (const Case& c : cases) {
//     PC_CASE(c.script, c.adapter);
//     EXPECT_EQ(...);
//   }
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pc::testing {

// A number to be shown in hexadecimal (a scan code, a key word, an attribute).
struct Hex {
  unsigned long long value;
  template <typename T>
  explicit Hex(T v) : value(static_cast<unsigned long long>(v)) {}
};

// `text` in double quotes, printable ASCII as it is, everything else escaped.
std::string shown(std::string_view text);
// Bytes as hex pairs in braces: {1E 9E}.
std::string shown_bytes(std::span<const uint8_t> bytes);

namespace detail {
std::string shown_hex(unsigned long long value);

template <typename T>
std::string shown_one(const T& value) {
  if constexpr (std::is_same_v<T, Hex>) {
    return shown_hex(value.value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char>) {
    return shown(std::string_view(&value, 1));
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return ::testing::PrintToString(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return shown(std::string_view(value));
  } else if constexpr (std::is_convertible_v<const T&, std::span<const uint8_t>>) {
    return shown_bytes(value);
  } else {
    return ::testing::PrintToString(value);
  }
}
}  // namespace detail

// The inputs of one row, separated by commas.
template <typename... T>
std::string case_text(const T&... inputs) {
  std::string out = "case:";
  ((out += ' ', out += detail::shown_one(inputs), out += ','), ...);
  out.pop_back();
  return out;
}

}  // namespace pc::testing

// Names the current row of a table by its inputs in every failure below it.
#define PC_CASE(...) SCOPED_TRACE(::pc::testing::case_text(__VA_ARGS__))
