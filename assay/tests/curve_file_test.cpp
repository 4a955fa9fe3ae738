/*
 * Checks the text form of a curve in both directions, with no file and no machine involved.
 * CurveFileText turns a state into text, and ReadCurve turns text into a LoadedCurve that has
 * either a count with its points or a problem to report. The table tests put unusual text through
 * Load and compare the values or the message line.
 */
#include "assay/curve_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace assay {
namespace {

// The table counts from 1, so the first pair goes to index 1 and index 0 is left alone.
AssayState WithPoints(std::vector<std::pair<double, double>> points) {
  AssayState s;
  s.PointCount = static_cast<int16_t>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    s.X[i + 1] = points[i].first;
    s.Y[i + 1] = points[i].second;
  }
  return s;
}

LoadedCurve Load(const std::string& text) {
  TextLineSource lines(text);
  return ReadCurve(lines);
}

TEST(CurveFile, WrittenByteForByte) {
  const std::string two =
      "2\r\n"
      " 1.0000000000E+00\r\n"
      " 1.0000000000E+01\r\n"
      " 2.0000000000E+00\r\n"
      " 2.0000000000E+01\r\n";
  EXPECT_EQ(CurveFileText(WithPoints({{1, 10}, {2, 20}})), two);
  EXPECT_EQ(two.size(), 79u);
  EXPECT_EQ(CurveFileText(WithPoints({})), "0\r\n");
  EXPECT_EQ(CurveFileText(WithPoints({{-2.5, 0.5}})), "1\r\n-2.5000000000E+00\r\n 5.0000000000E-01\r\n");
  // Digits of n, 2 for its line end, and 38 for each point.
  std::vector<std::pair<double, double>> fifty(50, {1.0 / 3, -1e-30});
  // Here that is 2 + 2 + 1900, or 1904 bytes.
  EXPECT_EQ(CurveFileText(WithPoints(fifty)).size(), 2u + 2 + 38 * 50);
}

TEST(CurveFile, WhatIsWrittenLoadsBackTheSame) {
  // The last pair lies close to the largest and the smallest size a real can have.
  AssayState s = WithPoints({{1, 10}, {2, 20}, {0.001, -7.25}, {1.0 / 3, 12345678.9}, {1.7e38, 3e-39}});
  std::string text = CurveFileText(s);
  LoadedCurve c = Load(text);
  ASSERT_TRUE(c.ok());
  ASSERT_EQ(c.count, 5);
  AssayState again;
  again.PointCount = c.count;
  again.X = c.X;
  again.Y = c.Y;
  // The texts are compared and not the numbers, since one third is cut to 3.3333333333E-01 in the
  // file and does not come back as the same double.
  EXPECT_EQ(CurveFileText(again), text);
  EXPECT_EQ(c.X[1], 1.0);
  EXPECT_EQ(c.Y[2], 20.0);
}

TEST(CurveFile, LoadedByTheKeyboardsTokenRules) {
  struct Case {
    const char* what;
    std::string text;
    int16_t count;
    std::vector<double> values;  // X1, Y1, X2, Y2, ...
  };
  const Case cases[] = {
      {"a count of 3 with two points", "3\r\n1\r\n10\r\n2\r\n20\r\n", 3, {1, 10, 2, 20, 0, 0}},
      {"only the count", "2\r\n", 2, {0, 0, 0, 0}},
      {"an empty file", "", 0, {}},
      {"the rest of a line is skipped", "2 points\r\n1 x\r\n10 ten\r\n2\r\n20 end\r\n", 2, {1, 10, 2, 20}},
      {"blank lines and blanks before a number", "\r\n  1\r\n\r\n\t 5.5\r\n   -3", 1, {5.5, -3}},
      {"lone LF and CR line ends", "2\n1\n10\r2\r20", 2, {1, 10, 2, 20}},
      {"a hexadecimal count", "$2\r\n1\r\n2\r\n3\r\n4\r\n", 2, {1, 2, 3, 4}},
      {"Ctrl-Z ends the file",
       "2\r\n1\r\n10\r\n\x1a"
       "2\r\n20\r\n",
       2,
       {1, 10, 0, 0}},
      {"values below the smallest real", "1\r\n1E-45\r\n-1E-40\r\n", 1, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedCurve curve = Load(c.text);
    ASSERT_TRUE(curve.ok()) << LoadProblemLine(curve);
    EXPECT_EQ(curve.count, c.count);
    for (size_t i = 0; i < c.values.size(); ++i) {
      // The values alternate between the columns: value 3 is odd and 3 / 2 + 1 is 2, so it is
      // Y[2].
      const auto& column = i % 2 == 0 ? curve.X : curve.Y;
      EXPECT_EQ(column[i / 2 + 1], c.values[i]) << "value " << i;
    }
  }
}

TEST(CurveFile, ProblemsAreNamedAndNothingIsTaken) {
  struct Case {
    std::string text;
    const char* line;
  };
  const Case cases[] = {
      {"-1\r\n", "ASSAY.TXT NOT LOADED: COUNT -1 IS NOT 0 TO 50"},
      {"51\r\n", "ASSAY.TXT NOT LOADED: COUNT 51 IS NOT 0 TO 50"},
      {"70000\r\n", "ASSAY.TXT NOT LOADED: COUNT 4464 IS NOT 0 TO 50"},
      {"two\r\n", "ASSAY.TXT NOT LOADED: BAD COUNT ON LINE 1"},
      {"2.0\r\n", "ASSAY.TXT NOT LOADED: BAD COUNT ON LINE 1"},
      {"2\r\n1\r\n.5\r\n", "ASSAY.TXT NOT LOADED: BAD NUMBER ON LINE 3"},
      {"2\r\n1\r\n10\r\n\r\n\r\n2,5\r\n", "ASSAY.TXT NOT LOADED: BAD NUMBER ON LINE 6"},
      {"1\r\n1\r\n9E99\r\n", "ASSAY.TXT NOT LOADED: BAD NUMBER ON LINE 3"},
      {"\x7f\x45\x4c\x46\x02\x01", "ASSAY.TXT NOT LOADED: BAD COUNT ON LINE 1"},
  };
  for (const Case& c : cases) {
    LoadedCurve curve = Load(c.text);
    EXPECT_FALSE(curve.ok()) << testing::PrintToString(c.text);
    EXPECT_EQ(LoadProblemLine(curve), c.line) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace assay
