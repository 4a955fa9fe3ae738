/*
 * Reads a value off a fitted curve, Y from X or X from Y, and gives a reason in its place when
 * there is none. Forwards and Backwards refuse arguments outside a formula's domain, compute in
 * Real and pass the outcome through Checked; Diluted then scales the value or hands the failure
 * on, and ResultText shows either.
 */
#include "assay/specimens.h"

#include <cmath>

#include "assay/number_format.h"
#include "assay/real.h"

namespace assay {

namespace {

constexpr const char* kDivisionByZero = "DIVISION BY ZERO";
constexpr const char* kOverflow = "OVERFLOW";

// A Real that is not ok is reported as an overflow whatever made it so, so zero divisors have to
// be caught before the call.
CurveValue Checked(Real r) {
  if (!r.ok()) return CurveValue{0, kOverflow};
  return CurveValue{r.value(), nullptr};
}

CurveValue Failure(const char* why) { return CurveValue{0, why}; }

}  // namespace

CurveValue Forwards(Fit fit, double b, double m, double x) {
  const Real B(b), M(m), X(x);
  switch (fit) {
    case Fit::linear: return Checked(M * X + B);
    case Fit::power:
      // x^m of a power curve is defined for a positive x only, as the fit itself is.
      if (!(x > 0)) return Failure("X IS 0 OR LESS");
      return Checked(Real(std::pow(x, m)) * B);
    case Fit::logarithmic:
      if (!(x > 0)) return Failure("X IS 0 OR LESS");
      return Checked(Ln(X) * M + B);
    case Fit::exponential: return Checked(Exp(M * X) * B);
    case Fit::none: break;
  }
  return Failure("NO FIT");
}

// Solves the formulas of Forwards for x: a power curve with b = 2 and m = 2 has y = 18 at x = 3,
// and here 18 / 2 = 9 to the power 1 / 2 is 3 again.
CurveValue Backwards(Fit fit, double b, double m, double y) {
  const Real B(b), M(m), Y(y);
  switch (fit) {
    case Fit::linear:
      if (m == 0) return Failure(kDivisionByZero);
      return Checked((Y - B) / M);
    case Fit::power: {
      if (b == 0 || m == 0) return Failure(kDivisionByZero);
      Real ratio = Y / B;
      if (!(ratio.value() > 0)) return Failure("Y/B IS 0 OR LESS");
      Real power = Real(1.0) / M;
      return Checked(Real(std::pow(ratio.value(), power.value())));
    }
    case Fit::logarithmic:
      if (m == 0) return Failure(kDivisionByZero);
      return Checked(Exp((Y - B) / M));
    case Fit::exponential: {
      if (b == 0 || m == 0) return Failure(kDivisionByZero);
      Real ratio = Y / B;
      if (!(ratio.value() > 0)) return Failure("Y/B IS 0 OR LESS");
      return Checked(Ln(ratio) / M);
    }
    case Fit::none: break;
  }
  return Failure("NO FIT");
}

CurveValue Diluted(CurveValue value, double dilution) {
  if (!value.ok()) return value;
  return Checked(Real(value.value) * Real(dilution));
}

// The sum is taken in double, so two readings of 1.7E38 make 3.4E38 without overflow before the
// halving.
double MeanOf(double a, double b) { return InRealRange((a + b) / 2); }

std::string ResultText(const SpecimenTable& table, int i, bool exponent_form) {
  if (table.NoResult[i] != nullptr) return std::string("(") + table.NoResult[i] + ")";
  return exponent_form ? FormatExponent(table.SampleResult[i]) : FormatFixed(table.SampleResult[i], 2);
}

}  // namespace assay
