/*
 * Builds the printed tables as strings and leaves the printing to the caller. Each report is a
 * heading followed by one row per point or specimen, counted from 1, with figures from
 * FormatFixed. The gaps between figures have fixed widths, so a longer figure moves the rest of
 * its row to the right.
 */
#include "assay/printouts.h"

#include "assay/number_format.h"

namespace assay {

namespace {

// A plain pointer, so an expression that begins with it needs std::string(kEnd) before + can join
// anything.
constexpr const char* kEnd = "\r\n";

// `count` blanks as the layouts give them, through PrintSpaces as printed.
std::string Gap(int count) { return PrintSpaces(static_cast<int16_t>(count - 1)); }

std::string Fixed3(double v) { return FormatFixed(v, 3); }
std::string Fixed2(double v) { return FormatFixed(v, 2); }

// The number and the name, the name ending in column 22 when it is short enough.
std::string NumberAndName(const SpecimenTable& t, int i) {
  // For number 3 and a name of 5 characters, PrintSpaces(15) gives 16 blanks, and 1 + 16 + 5 = 22.
  // A name of 20 characters or more keeps one blank before it.
  return std::to_string(i) +
         PrintSpaces(static_cast<int16_t>(20 - static_cast<int>(t.SampleName[i].size()))) + t.SampleName[i];
}

std::string SamplesHeading(int hyphens) {
  return std::string(static_cast<size_t>(hyphens), '-') + kEnd + kEnd + "SAMPLES" + kEnd + kEnd;
}

}  // namespace

// The sum is made in int, so even the largest n cannot overflow before the cap: 79 and 32767 both
// give 80 blanks.
std::string PrintSpaces(int16_t n) {
  int count = n < 1 ? 1 : n + 1;
  if (count > 80) count = 80;
  return std::string(static_cast<size_t>(count), ' ');
}

std::string CurvePrintout(const AssayState& s) {
  std::string p = std::string(50, '=') + kEnd;
  p += Gap(26) + "STANDARD CURVE" + kEnd;
  p += std::string(kEnd) + kEnd;
  p += std::string("STANDARD VALUES") + kEnd;
  p += std::string("                 Y1               Y2               Y AVG.") + kEnd;
  // The second bound keeps the index inside the point arrays whatever PointCount holds; with no
  // points only the heading is printed.
  for (int i = 1; i <= s.PointCount && i <= kMaxPoints; ++i) {
    p.append("#").append(std::to_string(i)).append(Gap(5)).append(Fixed3(s.X[i]));
    // Only then are the two readings printed; otherwise one wide gap leads from X straight to the
    // average.
    if (s.EntryMode == 4 && !s.CurveLoaded)
      p += Gap(11) + Fixed3(s.Y1[i]) + Gap(11) + Fixed3(s.Y2[i]) + Gap(11) + Fixed3(s.Y[i]);
    else
      p += Gap(36) + Fixed3(s.Y[i]);
    p += kEnd;
  }
  return p;
}

std::string FitValuesPrintout(const AssayState& s, Fit fit) {
  // Tested first, because none has no values to look up below.
  if (fit == Fit::none) return std::string(kEnd) + "NO CURVE FIT HAS BEEN COMPUTED" + kEnd;
  return std::string(kEnd) + "Y - INTERCEPT = " + Fixed3(s.Intercept[fit]) + kEnd + kEnd +
         "SLOPE         = " + Fixed3(s.Slope[fit]) + kEnd + kEnd +
         "CORR.COEFF    = " + Fixed3(s.CorrCoeff[fit]) + kEnd;
}

std::string SampleReportSingle(const SpecimenTable& t, int count) {
  std::string p = SamplesHeading(54);
  p += "# " + Gap(15) + "SAMPLE" + Gap(7) + "DILUTION" + Gap(12) + " t " + Gap(12) + " UNITS/ML" + kEnd;
  for (int i = 1; i <= count && i <= kMaxSpecimens; ++i) {
    p += NumberAndName(t, i) + Gap(3) + Fixed2(t.Dilution[i]) + Gap(6) + Fixed2(t.TestValue[i]) + Gap(13) +
         ResultText(t, i, false) + kEnd;
  }
  return p;
}

std::string SampleReportPaired(const SpecimenTable& t, int count) {
  std::string p = SamplesHeading(72);
  p += "# " + Gap(12) + "SAMPLE" + Gap(8) + "DILUTION" + Gap(7) + " T1 " + Gap(7) + " T2 " + Gap(5) +
       " UNITS/ML" + kEnd;
  for (int i = 1; i <= count && i <= kMaxSpecimens; ++i) {
    // Both readings are printed here in place of the single report's TestValue. The result comes
    // last, so its length moves no other column.
    p += NumberAndName(t, i) + Gap(6) + Fixed2(t.Dilution[i]) + Gap(9) + Fixed2(t.Reading1[i]) + Gap(6) +
         Fixed2(t.Reading2[i]) + Gap(7) + ResultText(t, i, false) + kEnd;
  }
  return p;
}

}  // namespace assay
