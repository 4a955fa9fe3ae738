/*
 * Turns a curve into the text of ASSAY.TXT and back, without touching the disk or the shared
 * state. Reading stops at the first problem and records it in the result, from which
 * LoadProblemLine makes the message.
 */
#include "assay/curve_file.h"

#include "assay/number_format.h"

namespace assay {

std::string CurveFileText(const AssayState& s) {
  std::string text = std::to_string(s.PointCount) + "\r\n";
  for (int i = 1; i <= s.PointCount && i <= kMaxPoints; ++i) {
    text += FormatExponent(s.X[i]) + "\r\n";
    text += FormatExponent(s.Y[i]) + "\r\n";
  }
  return text;
}

LoadedCurve ReadCurve(LineSource& file) {
  LoadedCurve curve;
  InputReader in(file);
  if (!in.read_integer(curve.count)) {
    curve.problem = LoadedCurve::Problem::bad_count;
    curve.line = in.line_number();
    return curve;
  }
  in.end_line();
  // Must come before the loop, which uses the count as an index into tables that end at 50.
  if (curve.count < 0 || curve.count > kMaxPoints) {
    curve.problem = LoadedCurve::Problem::count_out_of_range;
    return curve;
  }
  for (int i = 1; i <= curve.count; ++i) {
    // X before Y, the order in which CurveFileText writes them; a count of 2 takes five lines in
    // all.
    for (double* value : {&curve.X[i], &curve.Y[i]}) {
      if (!in.read_real(*value)) {
        curve.problem = LoadedCurve::Problem::bad_number;
        curve.line = in.line_number();
        return curve;
      }
      in.end_line();
    }
  }
  return curve;
}

std::string LoadProblemLine(const LoadedCurve& c) {
  std::string where = "ASSAY.TXT NOT LOADED: ";
  switch (c.problem) {
    case LoadedCurve::Problem::none: return {};
    case LoadedCurve::Problem::bad_count: return where + "BAD COUNT ON LINE " + std::to_string(c.line);
    case LoadedCurve::Problem::count_out_of_range:
      // The 50 is spelled out here and has to follow kMaxPoints.
      return where + "COUNT " + std::to_string(c.count) + " IS NOT 0 TO 50";
    case LoadedCurve::Problem::bad_number: return where + "BAD NUMBER ON LINE " + std::to_string(c.line);
  }
  return where;
}

}  // namespace assay
