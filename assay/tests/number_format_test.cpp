/*
 * Holds number formatting to exact strings and the Real type to its range limits. The formatting
 * tests walk tables of values and compare the whole returned string, so a changed blank, sign or
 * digit fails. One test first sends typed text through ParseRealToken, covering the path from
 * input to output. The last two go beyond the range: the formatters answer infinities and NaN with
 * a fixed word, while Real arithmetic flags overflow but turns tiny results into zero.
 */
#include "assay/number_format.h"

#include <gtest/gtest.h>

#include <optional>

#include "assay/input_reader.h"
#include "assay/real.h"

namespace assay {
namespace {

TEST(NumberFormat, FixedPoint) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // A minus sign survives rounding to zero, so -0.0004 gives -0.000, but negative zero itself
  // prints without one.
  const Case cases[] = {
      {1.0, 3, "1.000"},
      {-54.0, 3, "-54.000"},
      {0.99753, 3, "0.998"},
      {0.0, 3, "0.000"},
      {-0.0, 3, "0.000"},
      {2.0005, 3, "2.001"},  // an exact half rounds up, as written
      {2.00049, 3, "2.000"},
      {-2.0005, 3, "-2.001"},
      {0.0005, 3, "0.001"},
      {0.0004, 3, "0.000"},
      {-0.0004, 3, "-0.000"},
      {999.9996, 3, "1000.000"},
      {9.995, 2, "10.00"},
      {10.0, 2, "10.00"},
      {11.0, 2, "11.00"},
      {1.0 / 3, 2, "0.33"},
      {2.0 / 3, 3, "0.667"},
      {1.0, 1, "1.0"},
      {12.25, 1, "12.3"},
      {123456789012.0, 2, "123456789012.00"},
      {1.7e38, 3, "170000000000000000000000000000000000000.000"},
      {3e-39, 3, "0.000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << ":" << c.decimals;
}

TEST(NumberFormat, ExponentFormOfTheCurveFile) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1.0, " 1.0000000000E+00"},
      {10.0, " 1.0000000000E+01"},
      {0.5, " 5.0000000000E-01"},
      {-2.5, "-2.5000000000E+00"},
      {0.0, " 0.0000000000E+00"},
      {-0.0, " 0.0000000000E+00"},
      {0.1, " 1.0000000000E-01"},
      {1.0 / 3, " 3.3333333333E-01"},
      {2.0 / 3, " 6.6666666667E-01"},
      {123.456, " 1.2345600000E+02"},
      // Eleven digits rounded half up at the twelfth.
      {1.23456789015, " 1.2345678902E+00"},
      {1.23456789014999, " 1.2345678901E+00"},
      {-1.23456789015, "-1.2345678902E+00"},
      // The carry into a new leading digit raises the exponent.
      {9.99999999995, " 1.0000000000E+01"},
      {9.99999999994, " 9.9999999999E+00"},
      {-99.9999999999999, "-1.0000000000E+02"},
      {0.0999999999995, " 1.0000000000E-01"},
      {kRealMax, " 1.7014118346E+38"},
      {kRealMin, " 2.9387358771E-39"},
      {1e-10, " 1.0000000000E-10"},
  };
  for (const Case& c : cases) {
    std::string text = FormatExponent(c.value);
    EXPECT_EQ(text, c.text) << c.value;
    // The width is fixed at 17: a blank or minus, one digit, the point, ten decimals, E, the
    // exponent's sign and two exponent digits.
    EXPECT_EQ(text.size(), 17u);
  }
}

// Values are held in 8-byte doubles, so typed digits that a 6-byte real would
// round away come back as typed (the real gives 1234567890.125 and
// 1.0000000000E+00 for these two).
TEST(NumberFormat, TypedValuesKeepTheDigitsARealWouldLose) {
  struct Case {
    const char* typed;
    bool exponent_form;
    const char* text;
  };
  const Case cases[] = {
      {"1234567890.1244", false, "1234567890.124"},
      {"1.00000000005", true, " 1.0000000001E+00"},
  };
  for (const Case& c : cases) {
    std::optional<double> value = ParseRealToken(c.typed);
    // ASSERT ends the test here, because the next line dereferences the value.
    ASSERT_TRUE(value) << c.typed;
    EXPECT_EQ(c.exponent_form ? FormatExponent(*value) : FormatFixed(*value, 3), c.text) << c.typed;
  }
}

TEST(NumberFormat, WhatIsNotARealNeverReachesTheText) {
  for (double v : {INFINITY, -INFINITY, NAN}) {
    EXPECT_EQ(FormatFixed(v, 3), "OVERFLOW");
    EXPECT_EQ(FormatExponent(v), "OVERFLOW");
  }
}

TEST(RealRange, OverflowSpreadsAndTinyValuesVanish) {
  Real big(1e38);
  EXPECT_TRUE(big.ok());
  EXPECT_FALSE((big * Real(2.0)).ok());
  // Both products overflow, and their difference is NaN in doubles, so ok() has to reject NaN as
  // well as infinity.
  EXPECT_FALSE((big * Real(2.0) - big * Real(2.0)).ok());  // infinity minus infinity stays bad
  // The product 1e-40 lies below kRealMin, about 2.9e-39, so it becomes zero and not an error.
  EXPECT_EQ((Real(1e-20) * Real(1e-20)).value(), 0.0);
  EXPECT_EQ(Real(kRealMin).value(), kRealMin);
  EXPECT_EQ(Real(kRealMin / 2).value(), 0.0);
  EXPECT_FALSE(Exp(Real(89.0)).ok());  // e^89 is about 4.5e38
  EXPECT_TRUE(Exp(Real(87.0)).ok());
  // e^-89 is about 2.2e-39, just under kRealMin, so it vanishes.
  EXPECT_EQ(Exp(Real(-89.0)).value(), 0.0);
}

}  // namespace
}  // namespace assay
