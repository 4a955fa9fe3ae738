/*
 * Checks the pure rules behind the field editor, without a screen or keyboard: whether a finished
 * date or time is valid, which characters a type code admits, and what a picture character takes.
 * Each test walks a table whose rows sit mostly on the edges of a rule.
 */
#include "screenlib/field_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/table_case.h"
#include "screenlib/screenlib.h"

namespace screenlib::rules {
namespace {

// Day limits depend on month and year: 31/04 fails because April has 30 days, and 29/02 passes for
// 88 but not for 89.
TEST(FieldRules, DateCheck) {
  struct Case {
    const char* text;
    bool valid;
  };
  // clang-format off
  const Case cases[] = {
      {"31/12/99", true}, {"31/04/88", false}, {"30/04/88", true}, {"29/02/88", true},
      {"29/02/89", false}, {"29/02/00", false},  // year 00 is 1900, not a leap year
      {"00/01/90", false}, {"01/00/90", false}, {"01/13/90", false}, {"  /  /  ", false},
      {"1 /01/90", false},  // a blank after the digit reads as 0
      {" 1/01/90", true},   // a leading blank does not
  };
  // clang-format on
  for (const Case& c : cases) {
    PC_CASE(c.text);
    EXPECT_EQ(date_valid(c.text), c.valid);
  }
}

// Unlike a date, a wholly blank time is valid, and so is one with a blank last digit.
TEST(FieldRules, TimeCheck) {
  struct Case {
    const char* text;
    bool valid;
  };
  // clang-format off
  const Case cases[] = {
      {"23:59", true}, {"24:00", false}, {"00:60", false}, {"  :  ", true}, {"00:00", true}, {"12:5 ", true},
  };
  // clang-format on
  for (const Case& c : cases) {
    PC_CASE(c.text);
    EXPECT_EQ(time_valid(c.text), c.valid);
  }
}

// Neighbouring codes pin the range ends: 160 and 161 for BOOLEANS, 254 and 255 for STRINGS.
TEST(FieldRules, AcceptedSetsOfTheTypeCodes) {
  struct Case {
    uint8_t type;
    int ch;
    bool accepted;
  };
  // clang-format off
  const Case cases[] = {
      {INTEGERS, '7', true}, {INTEGERS, '-', true},  {INTEGERS, '.', false}, {BYTES, 'a', false},
      {REALS, '.', true},    {REALS, 'e', false},    {BOOLEANS, 'Y', true},  {BOOLEANS, 161, true},
      {BOOLEANS, 160, false}, {STRINGS, 254, true},  {STRINGS, 255, false},  {STRINGS, 31, false},
      {ENGLISH, 127, true},  {ENGLISH, 161, false},  {9, 'x', true},         {9, 200, false},
      {DATE, '5', true},     {DATE, '/', false},     {TIME, ':', false},     {12, 'a', false},
  };
  // clang-format on
  for (const Case& c : cases) {
    PC_CASE(c.type, c.ch);
    EXPECT_EQ(type_accepts(c.type, static_cast<uint8_t>(c.ch)), c.accepted);
  }
}

// Letter placeholders work in either case. A literal such as '-' accepts nothing, not even itself.
TEST(FieldRules, Placeholders) {
  struct Case {
    char pic;
    int ch;
    bool accepted;
  };
  // clang-format off
  const Case cases[] = {
      {'9', '0', true},  {'9', 'a', false}, {'A', 'z', true},  {'a', 'Q', true},  {'A', '1', false},
      {'T', 161, true},  {'t', 'a', false}, {'X', ' ', true},  {'x', 200, false}, {'-', '-', false},
  };
  // clang-format on
  for (const Case& c : cases) {
    PC_CASE(c.pic, c.ch);
    EXPECT_EQ(placeholder_accepts(static_cast<uint8_t>(c.pic), static_cast<uint8_t>(c.ch)), c.accepted);
  }
  // One placeholder among literals is enough.
  EXPECT_TRUE(has_placeholder("(999)"));
  EXPECT_FALSE(has_placeholder("--/--"));
}

}  // namespace
}  // namespace screenlib::rules
