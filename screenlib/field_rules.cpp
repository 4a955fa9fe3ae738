/*
 * Decides which characters a field takes, by type code or by picture placeholder, and whether
 * finished date and time texts hold real values. The checks keep no state. Both text checks cut
 * digit pairs at fixed positions and never look at the separators between them.
 */
#include "screenlib/field_rules.h"

namespace screenlib::rules {

bool type_accepts(uint8_t type, uint8_t ch) {
  bool digit = ch >= '0' && ch <= '9';
  bool ascii = ch >= 32 && ch <= 127;
  bool upper = ch >= 161 && ch <= 254;
  switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: return digit || ch == '-';
    case 5: return digit || ch == '-' || ch == '.';
    case 6:
    case 7: return ascii || upper;
    case 8:
    case 9: return ascii;
    case 10:
    case 11: return digit;
    default: return false;
  }
}

bool is_placeholder(uint8_t pic) {
  switch (pic) {
    case '9':
    case 'A':
    case 'a':
    case 'T':
    case 't':
    case 'X':
    case 'x': return true;
    default: return false;
  }
}

bool placeholder_accepts(uint8_t pic, uint8_t ch) {
  switch (pic) {
    case '9': return ch >= '0' && ch <= '9';
    case 'A':
    case 'a': return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    case 'T':
    case 't': return ch >= 161 && ch <= 254;
    case 'X':
    case 'x': return ch >= 32 && ch <= 127;
    default: return false;
  }
}

bool has_placeholder(std::string_view picture) {
  for (char c : picture)
    if (is_placeholder(static_cast<uint8_t>(c))) return true;
  return false;
}

int pair_value(std::string_view pair) {
  size_t i = 0;
  while (i < pair.size() && pair[i] == ' ') ++i;
  // An empty or blank pair counts as 0. Blanks are skipped only in front: " 7" gives 7, but "7 "
  // gives 0.
  if (i == pair.size()) return 0;
  int v = 0;
  for (; i < pair.size(); ++i) {
    if (pair[i] < '0' || pair[i] > '9') return 0;
    v = v * 10 + (pair[i] - '0');
  }
  return v;
}

namespace {
std::string_view pair_at(std::string_view text, size_t at) {
  // Text too short for the pair yields an empty view, which reads as 0, where substr past the end
  // would throw.
  return at < text.size() ? text.substr(at, 2) : std::string_view{};
}
}  // namespace

bool date_valid(std::string_view text) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int day = pair_value(pair_at(text, 0));
  int month = pair_value(pair_at(text, 3));
  int year = 1900 + pair_value(pair_at(text, 6));
  // Must come before the table lookup, which month 0 or 13 would overrun. It also rejects a blank
  // date.
  if (month < 1 || month > 12) return false;
  // "29/02/00" means 1900, divisible by 100 but not by 400, so it is refused.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int length = kDays[month - 1] + ((month == 2 && leap) ? 1 : 0);
  return day >= 1 && day <= length;
}

bool time_valid(std::string_view text) {
  int hour = pair_value(pair_at(text, 0));
  int minute = pair_value(pair_at(text, 3));
  // Unreadable pairs count as 0, so a blank time passes as 00:00.
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

}  // namespace screenlib::rules
