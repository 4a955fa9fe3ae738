#pragma once
#include <array>
#include <string>

#include "assay/assay_state.h"

namespace assay {

// Why a fit cannot be computed from the points.
enum class FitFailure {
  none,
  no_points,
  one_point,
  x_not_positive,  // fits 2 and 3 take the logarithm of x
  y_not_positive,  // fits 2 and 4 take the logarithm of y
  x_all_equal,
  y_all_equal,
  division_by_zero,  // values so close that a difference vanished
  overflow,
};

struct FitResult {
  FitFailure failure = FitFailure::none;
  int point = 0;  // the point whose value has no logarithm
  double intercept = 0, slope = 0, corr_coeff = 0;
  bool ok() const { return failure == FitFailure::none; }
};

// The values a fit regresses, u and v of the points 1 to PointCount: ln x and
// ln y where the fit takes them (LogAxesOf), the values as they are elsewhere. A
// point whose value has no logarithm stops the transformation there.
struct TransformedPoints {
  FitFailure failure = FitFailure::none;  // or x_not_positive, y_not_positive
  int point = 0;                          // the point without a logarithm
  int count = 0;                          // the points 1 to count are transformed
  std::array<double, kMaxPoints + 1> u{}, v{};
  bool ok() const { return failure == FitFailure::none; }
};
TransformedPoints TransformPoints(const AssayState& state, Fit fit);

// `fit` by least squares over the points 1 to PointCount, in the
// program's own operation orders; b of the power and exponential fits is e to the
// regression intercept.
FitResult ComputeFitValues(const AssayState& state, Fit fit);

// The best of the fits that could be computed: the largest squared correlation
// at the real's precision (AtRealPrecision), the lower fit number of equal ones;
// none when none could be.
Fit BestFit(const PerFit<FitResult>& fits);

// " LINEAR ", " POWER ", " LOGARITHMIC ", " EXPONENTIAL "; "" for none.
const char* FitNameLine(Fit fit);
// "LINEAR", "POWER", "LOGARITHMIC", "EXPONENTIAL"; "" for none.
const char* FitName(Fit fit);
// Why, in the program's words ("Y OF POINT 3 IS 0 OR LESS").
std::string FitFailureReason(FitFailure failure, int point);
// The line that says why `fit` could not be computed.
std::string FitFailureLine(Fit fit, const FitResult& result);

}  // namespace assay
