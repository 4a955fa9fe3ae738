/*
 * Checks the calibration-curve arithmetic and how its results are turned into text. A table drives
 * each fit in both directions, including inputs that must yield a reason instead of a number. The
 * later checks feed such results through dilution, then cover averaging and the text shown for a
 * table's entries.
 */
#include "assay/specimens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "assay/number_format.h"

namespace assay {
namespace {

TEST(Specimens, TheCurveReadForwardsAndBackwards) {
  struct Case {
    // 1 is y = b + m*x, 2 is y = b * x^m, 3 is y = b + m*ln(x), 4 is y = b * e^(m*x).
    int fit;
    double b, m;
    bool forwards;
    // An x when reading forwards, a y when reading backwards.
    double test;
    const char* result;  // two decimals, or the reason
  };
  const Case cases[] = {
      {1, 1, 2, false, 11, "5.00"},
      {1, 1, 2, true, 5, "11.00"},
      {2, 2, 3, true, 2, "16.00"},
      {2, 2, 3, false, 16, "2.00"},
      {3, 1, 4, true, std::exp(1.0), "5.00"},
      {3, 1, 4, false, 9, "7.39"},   // e^2
      {4, 2, 0.5, true, 2, "5.44"},  // 2e
      {4, 2, 0.5, false, 2 * std::exp(1.0), "2.00"},
      {1, 1, 0, false, 11, "DIVISION BY ZERO"},
      {2, 0, 3, false, 16, "DIVISION BY ZERO"},
      {2, 2, 0, false, 16, "DIVISION BY ZERO"},
      {3, 1, 0, false, 16, "DIVISION BY ZERO"},
      {4, 0, 1, false, 16, "DIVISION BY ZERO"},
      {4, 2, 0, false, 16, "DIVISION BY ZERO"},
      {2, 2, 3, true, 0, "X IS 0 OR LESS"},
      {2, 2, 3, true, -1, "X IS 0 OR LESS"},
      {3, 1, 4, true, 0, "X IS 0 OR LESS"},
      {2, 2, 3, false, -16, "Y/B IS 0 OR LESS"},
      {4, 2, 0.5, false, 0, "Y/B IS 0 OR LESS"},
      {4, -2, 0.5, false, 4, "Y/B IS 0 OR LESS"},
      {4, 2, 1, true, 100, "OVERFLOW"},  // e^100
      {3, 1, 0.01, false, 100, "OVERFLOW"},
      {1, 1e38, 10, true, 1e37, "OVERFLOW"},
      {4, 2, 1, true, -200, "0.00"},  // vanishes below the smallest real
  };
  for (const Case& c : cases) {
    const Fit fit = FitOfNumber(c.fit);
    CurveValue r = c.forwards ? Forwards(fit, c.b, c.m, c.test) : Backwards(fit, c.b, c.m, c.test);
    // Value and reason become one string, so a number where a failure is due also fails the
    // comparison.
    std::string got = r.ok() ? FormatFixed(r.value, 2) : r.failure;
    EXPECT_EQ(got, c.result) << "fit " << c.fit << (c.forwards ? " forwards " : " backwards ") << c.test;
  }
}

TEST(Specimens, DilutionAndPairs) {
  // (11 - 1) / 2 = 5, times the dilution of 2.
  EXPECT_EQ(Diluted(Backwards(Fit::linear, 1, 2, 11), 2).value, 10.0);
  // A failed reading keeps its reason through dilution.
  EXPECT_STREQ(Diluted(Backwards(Fit::linear, 1, 0, 11), 2).failure, "DIVISION BY ZERO");
  EXPECT_STREQ(Diluted(Forwards(Fit::linear, 0, 1, 1e38), 10).failure, "OVERFLOW");
  EXPECT_EQ(MeanOf(10, 12), 11.0);
  // The mean of two readings stays within their range.
  EXPECT_EQ(MeanOf(1.5e38, 1.5e38), 1.5e38);

  SpecimenTable t;
  t.SampleResult[1] = 10;
  t.NoResult[2] = "OVERFLOW";
  EXPECT_EQ(ResultText(t, 1, false), "10.00");
  // The flag selects scientific form over two decimals.
  EXPECT_EQ(ResultText(t, 1, true), " 1.0000000000E+01");
  EXPECT_EQ(ResultText(t, 2, false), "(OVERFLOW)");
}

}  // namespace
}  // namespace assay
