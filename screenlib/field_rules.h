#pragma once
// What a field accepts: the character sets of the type codes, the placeholders of
// pictures, and the date and time checks. Pure functions.
#include <cstdint>
#include <string_view>

namespace screenlib::rules {

// Whether the type code accepts the character at all (codes 12-255 accept nothing).
bool type_accepts(uint8_t type, uint8_t ch);
constexpr bool is_number_type(uint8_t type) { return type <= 5; }

// Picture characters 9, A/a, T/t and X/x are placeholders; all others are literals.
bool is_placeholder(uint8_t pic);
bool placeholder_accepts(uint8_t pic, uint8_t ch);
bool has_placeholder(std::string_view picture);

// A two-character pair read as a decimal number: leading blanks are skipped,
// anything else that is not a digit makes the pair read as 0.
int pair_value(std::string_view pair);
// Day, month and two-digit year in "99/99/99" form, years counted from 1900.
bool date_valid(std::string_view text);
// Hour and minute in "99:99" form.
bool time_valid(std::string_view text);

}  // namespace screenlib::rules
