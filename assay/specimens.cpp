/*
 * Evaluates four fitted curves in both directions, y from x and x from y, and gives either a
 * number or a short reason why there is none. The arithmetic runs in Real, and Checked turns its
 * final state into a CurveValue; zero divisors and arguments without a logarithm are refused
 * before they are used. Diluted passes an earlier failure through unchanged, so it can take the
 * result of Backwards without a test in between.
 */
#include "assay/specimens.h"

#include <cmath>

#include "assay/number_format.h"
#include "assay/real.h"

namespace assay {

namespace {

constexpr const char* kDivisionByZero = "DIVISION BY ZERO";
constexpr const char* kOverflow = "OVERFLOW";

CurveValue Checked(Real r) {
  if (!r.ok()) return CurveValue{0, kOverflow};
  return CurveValue{r.value(), nullptr};
}

CurveValue Failure(const char* why) { return CurveValue{0, why}; }

}  // namespace

CurveValue Forwards(int fit, double b, double m, double x) {
  const Real B(b), M(m), X(x);
  switch (fit) {
    case 1: return Checked(M * X + B);
    case 2:
      // x^m of a power curve is defined for a positive x only, as the fit itself is.
      if (!(x > 0)) return Failure("X IS 0 OR LESS");
      return Checked(Real(std::pow(x, m)) * B);
    case 3:
      if (!(x > 0)) return Failure("X IS 0 OR LESS");
      return Checked(Ln(X) * M + B);
    case 4: return Checked(Exp(M * X) * B);
    default: return Failure("NO FIT");
  }
}

CurveValue Backwards(int fit, double b, double m, double y) {
  const Real B(b), M(m), Y(y);
  switch (fit) {
    case 1:
      if (m == 0) return Failure(kDivisionByZero);
      return Checked((Y - B) / M);
    case 2: {
      if (b == 0 || m == 0) return Failure(kDivisionByZero);
      Real ratio = Y / B;
      // With b = 2, m = 2 and y = 18 the ratio is 9 and the power 0.5, so x is 3. A y of the other
      // sign than b has no x.
      if (!(ratio.value() > 0)) return Failure("Y/B IS 0 OR LESS");
      Real power = Real(1.0) / M;
      return Checked(Real(std::pow(ratio.value(), power.value())));
    }
    case 3:
      if (m == 0) return Failure(kDivisionByZero);
      return Checked(Exp((Y - B) / M));
    case 4: {
      if (b == 0 || m == 0) return Failure(kDivisionByZero);
      Real ratio = Y / B;
      if (!(ratio.value() > 0)) return Failure("Y/B IS 0 OR LESS");
      return Checked(Ln(ratio) / M);
    }
    default: return Failure("NO FIT");
  }
}

CurveValue Diluted(CurveValue value, double dilution) {
  if (!value.ok()) return value;
  return Checked(Real(value.value) * Real(dilution));
}

// The sum is formed as a double, so two readings near the top of the real range do not overflow
// before they are halved.
double MeanOf(double a, double b) { return InRealRange((a + b) / 2); }

std::string ResultText(const SpecimenTable& table, int i, bool exponent_form) {
  if (table.NoResult[i] != nullptr) return std::string("(") + table.NoResult[i] + ")";
  return exponent_form ? FormatExponent(table.SampleResult[i]) : FormatFixed(table.SampleResult[i], 2);
}

}  // namespace assay
