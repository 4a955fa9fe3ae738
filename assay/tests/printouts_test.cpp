/*
 * Compares the printout builders' returned strings, byte for byte, with layouts spelled out from
 * blanks and CR LF line ends. The tests fill a specimen table or an assay state by hand and pass
 * it to a builder, so no printer or screen is involved. Some tests change the same object between
 * calls, so the order of those steps matters to the text expected next.
 */
#include "assay/printouts.h"

#include <gtest/gtest.h>

namespace assay {
namespace {

std::string Blanks(size_t n) { return std::string(n, ' '); }

TEST(Printouts, PrintSpacesPrintsOneMoreThanAskedWithinOneTo80) {
  struct Case {
    int16_t n;
    size_t blanks;
  };
  // The result has n + 1 blanks, held within 1 to 80: 78 gives 79, while 79 and 90 both give 80.
  // The two int16_t extremes show that adding one must not wrap around.
  const Case cases[] = {{0, 1},   {4, 5},   {-3, 1},     {90, 80},   {1, 2},
                        {79, 80}, {78, 79}, {-32768, 1}, {32767, 80}};
  for (const Case& c : cases) EXPECT_EQ(PrintSpaces(c.n), Blanks(c.blanks)) << c.n;
}

// Entries start at index 1. The first has a result, the second a reason in NoResult, which the
// tables print in parentheses in the result's place. Its TestValue 4 is the mean of readings 3 and
// 5.
SpecimenTable Specimens() {
  SpecimenTable t;
  t.SampleName[1] = "ABC";
  t.Dilution[1] = 1;
  t.TestValue[1] = 11;
  t.SampleResult[1] = 10;
  t.SampleName[2] = "A name of 25 characters..";
  t.Dilution[2] = 2.5;
  t.Reading1[2] = 3;
  t.Reading2[2] = 5;
  t.TestValue[2] = 4;
  t.NoResult[2] = "DIVISION BY ZERO";
  return t;
}

TEST(Printouts, SpecimenTables) {
  SpecimenTable t = Specimens();
  // The expected gap before a name is 21 blanks less its length, but at least one: ABC gets 18, an
  // empty name 21. At 25 characters only the minimum is left, and the rest of that row moves five
  // columns right.
  ASSERT_EQ(t.SampleName[2].size(), 25u);
  EXPECT_EQ(SampleReportSingle(t, 2),
            std::string(54, '-') + "\r\n\r\nSAMPLES\r\n\r\n" + "# " + Blanks(15) + "SAMPLE" + Blanks(7) +
                "DILUTION" + Blanks(12) + " t " + Blanks(12) + " UNITS/ML\r\n" + "1" + Blanks(18) + "ABC" +
                Blanks(3) + "1.00" + Blanks(6) + "11.00" + Blanks(13) + "10.00\r\n" + "2" + Blanks(1) +
                t.SampleName[2] + Blanks(3) + "2.50" + Blanks(6) + "4.00" + Blanks(13) +
                "(DIVISION BY ZERO)\r\n");
  // The paired table shows the two readings in place of TestValue; this specimen's were not set,
  // so they print as 0.00.
  t.SampleName[1] = "";
  EXPECT_EQ(SampleReportPaired(t, 2),
            std::string(72, '-') + "\r\n\r\nSAMPLES\r\n\r\n" + "# " + Blanks(12) + "SAMPLE" + Blanks(8) +
                "DILUTION" + Blanks(7) + " T1 " + Blanks(7) + " T2 " + Blanks(5) + " UNITS/ML\r\n" + "1" +
                Blanks(21) + Blanks(6) + "1.00" + Blanks(9) + "0.00" + Blanks(6) + "0.00" + Blanks(7) +
                "10.00\r\n" + "2" + Blanks(1) + t.SampleName[2] + Blanks(6) + "2.50" + Blanks(9) + "3.00" +
                Blanks(6) + "5.00" + Blanks(7) + "(DIVISION BY ZERO)\r\n");
  // No specimens: the heading alone, nothing after it.
  EXPECT_EQ(SampleReportSingle(t, 0).substr(SampleReportSingle(t, 0).size() - 11), " UNITS/ML\r\n");
}

TEST(Printouts, StandardCurveAfterEachEntryMode) {
  AssayState s;
  s.PointCount = 2;
  s.X = {0, 1, 2};
  s.Y = {0, 5, -6.5};
  s.Y1 = {0, 4, -6};
  s.Y2 = {0, 6, -7};
  const std::string heading = std::string(50, '=') + "\r\n" + Blanks(26) + "STANDARD CURVE\r\n\r\n\r\n" +
                              "STANDARD VALUES\r\n" +
                              "                 Y1               Y2               Y AVG.\r\n";
  // Y1 and Y2 are filled in for these modes too, which shows that EntryMode, not the presence of
  // readings, decides whether they are printed.
  for (int mode : {0, 1, 2, 3}) {
    s.EntryMode = static_cast<int16_t>(mode);
    EXPECT_EQ(CurvePrintout(s), heading + "#1" + Blanks(5) + "1.000" + Blanks(36) + "5.000\r\n" + "#2" +
                                    Blanks(5) + "2.000" + Blanks(36) + "-6.500\r\n")
        << "mode " << mode;
  }
  s.EntryMode = 4;
  EXPECT_EQ(CurvePrintout(s), heading + "#1" + Blanks(5) + "1.000" + Blanks(11) + "4.000" + Blanks(11) +
                                  "6.000" + Blanks(11) + "5.000\r\n" + "#2" + Blanks(5) + "2.000" +
                                  Blanks(11) + "-6.000" + Blanks(11) + "-7.000" + Blanks(11) + "-6.500\r\n");
  // A load since the entry replaced the points the readings belonged to.
  s.CurveLoaded = true;
  // EntryMode is still 4 here, so CurveLoaded alone takes the two reading columns away.
  EXPECT_EQ(CurvePrintout(s), heading + "#1" + Blanks(5) + "1.000" + Blanks(36) + "5.000\r\n" + "#2" +
                                  Blanks(5) + "2.000" + Blanks(36) + "-6.500\r\n");
  s.PointCount = 0;
  EXPECT_EQ(CurvePrintout(s), heading);
}

TEST(Printouts, FitValuesHaveOneBlankAfterTheEqualsSign) {
  AssayState s;
  s.Intercept[Fit::linear] = 1;
  s.Slope[Fit::linear] = -54;
  s.CorrCoeff[Fit::linear] = 0.99753;
  EXPECT_EQ(FitValuesPrintout(s, Fit::linear),
            "\r\nY - INTERCEPT = 1.000\r\n\r\nSLOPE         = -54.000\r\n\r\nCORR.COEFF    = 0.998\r\n");
  // The fit passed in selects the text: the linear values are still in the state, yet Fit::none
  // prints only the notice.
  EXPECT_EQ(FitValuesPrintout(s, Fit::none), "\r\nNO CURVE FIT HAS BEEN COMPUTED\r\n");
}

}  // namespace
}  // namespace assay
