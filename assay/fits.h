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

// Fit `fit` (1 to 4) by least squares over the points 1 to PointCount, in the
// program's own operation orders; b of the power and exponential fits is e to the
// regression intercept.
FitResult ComputeFitValues(const AssayState& state, int fit);

// The best of the fits that could be computed: the largest squared correlation,
// the lower fit number of equal ones; 0 when none could be.
int BestFit(const std::array<FitResult, kFitCount + 1>& fits);

// " LINEAR ", " POWER ", " LOGARITHMIC ", " EXPONENTIAL ".
const char* FitNameLine(int fit);
// "LINEAR", "POWER", "LOGARITHMIC", "EXPONENTIAL"; "" for another number.
const char* FitName(int fit);
// Why, in the program's words ("Y OF POINT 3 IS 0 OR LESS").
std::string FitFailureReason(FitFailure failure, int point);
// The line that says why `fit` could not be computed.
std::string FitFailureLine(int fit, const FitResult& result);

}  // namespace assay
