/*
 * Fits a least-squares straight line to the points, taking logarithms first where the curve needs
 * them, so that one set of sums serves all four fits. ComputeFitValues calls TransformPoints,
 * turns away point sets that have no defined result, and then derives intercept, slope and squared
 * correlation. The first check that applies decides the failure reported, so their order matters.
 * BestFit chooses among finished results by the squared correlation, and the remaining functions
 * put fits and failures into words.
 */
#include "assay/fits.h"

#include <algorithm>
#include <cmath>

#include "assay/number_format.h"
#include "assay/real.h"

namespace assay {

namespace {

FitResult Failed(FitFailure why, int point = 0) {
  FitResult r;
  r.failure = why;
  r.point = point;
  return r;
}

}  // namespace

TransformedPoints TransformPoints(const AssayState& s, Fit fit) {
  TransformedPoints t;
  // Keeps the loop inside the tables even if the count is not between 0 and 50.
  t.count = std::clamp<int>(s.PointCount, 0, kMaxPoints);
  const LogAxes logs = LogAxesOf(fit);
  for (int i = 1; i <= t.count; ++i) {
    // Written as a negation so that a NaN is refused too; a test for X <= 0 would let it through
    // to the logarithm.
    if (logs.x && !(s.X[i] > 0)) {
      t.failure = FitFailure::x_not_positive;
    } else if (logs.y && !(s.Y[i] > 0)) {
      t.failure = FitFailure::y_not_positive;
    } else {
      t.u[i] = logs.x ? std::log(s.X[i]) : s.X[i];
      t.v[i] = logs.y ? std::log(s.Y[i]) : s.Y[i];
      continue;
    }
    // Only a refused point gets here, so the first one is named and the later ones are not looked
    // at. X is tested before Y: a point (0, 0) in a power fit is reported for its X.
    t.point = i;
    return t;
  }
  return t;
}

FitResult ComputeFitValues(const AssayState& s, Fit fit) {
  if (s.PointCount < 1) return Failed(FitFailure::no_points);
  const TransformedPoints points = TransformPoints(s, fit);
  if (!points.ok()) return Failed(points.failure, points.point);
  const int n = points.count;
  // The logarithm of a real lies well inside the real's range, so the values are
  // reals as they stand.
  std::array<Real, kMaxPoints + 1> u, v;
  for (int i = 1; i <= n; ++i) {
    u[i] = Real(points.u[i]);
    v[i] = Real(points.v[i]);
  }
  // Stands after the transformation, so a single point with X = 0 in a power fit is reported for
  // its X and not for being alone.
  if (n == 1) return Failed(FitFailure::one_point);
  // Equal values leave no spread to divide by. They are compared directly because rounding in the
  // sums could leave a tiny remainder where the exact difference is 0.
  bool u_equal = true, v_equal = true;
  for (int i = 2; i <= n; ++i) {
    u_equal = u_equal && u[i].value() == u[1].value();
    v_equal = v_equal && v[i].value() == v[1].value();
  }
  if (u_equal) return Failed(FitFailure::x_all_equal);
  if (v_equal) return Failed(FitFailure::y_all_equal);

  Real su, sv, suv, suu, svv;
  for (int i = 1; i <= n; ++i) {
    su = su + u[i];
    sv = sv + v[i];
    suv = suv + u[i] * v[i];
    suu = suu + u[i] * u[i];
    svv = svv + v[i] * v[i];
  }
  const Real N(static_cast<double>(n));
  const Real one(1.0);

  // The denominators as each fit writes them; the same value up to rounding.
  const bool linear_or_power = fit == Fit::linear || fit == Fit::power;
  Real su_var, su_var_corr, sv_var;
  if (linear_or_power) {
    su_var = su_var_corr = suu - su * su / N;
    sv_var = svv - sv * sv / N;
  } else if (fit == Fit::logarithmic) {
    su_var = su_var_corr = suu - (one / N) * (su * su);
    sv_var = svv - (one / N) * (sv * sv);
  } else {
    su_var = suu - (one / N) * (su * su);
    su_var_corr = suu - su * su / N;
    sv_var = svv - sv * sv / N;
  }
  // Unequal values can still cancel to 0 here when they differ by less than the sums can hold, so
  // this has to be tested before the divisions below.
  if (su_var.value() == 0 || su_var_corr.value() == 0 || sv_var.value() == 0)
    return Failed(FitFailure::division_by_zero);

  // For a linear fit of (1, 3), (2, 5), (3, 7) the sums are su = 6, sv = 15, suv = 34, suu = 14
  // and svv = 83. That gives su_var = 14 - 36 / 3 = 2 and sv_var = 83 - 225 / 3 = 8, then slope =
  // (34 - 30) / 2 = 2, intercept = 5 - 2 * 2 = 1 and corr = 16 / 2 / 8 = 1.
  Real slope, intercept, corr;
  if (linear_or_power) {
    slope = suv - (su * sv) / N;
    slope = slope / su_var;
    if (fit == Fit::linear)
      intercept = sv / N - (su / N) * slope;
    else
      intercept = Exp(sv / N - (slope * su) / N);
    Real c = suv - (su * sv) / N;
    corr = c * c;
  } else if (fit == Fit::logarithmic) {
    slope = suv - ((one / N) * su) * sv;
    slope = slope / su_var;
    intercept = (one / N) * (sv - slope * su);
    Real c = suv - ((one / N) * su) * sv;
    corr = c * c;
  } else {
    slope = (suv - ((one / N) * su) * sv) / su_var;
    // The line was fitted to ln y, so its constant term is the logarithm of the curve's factor and
    // Exp turns it back, as in the power fit. The slope is used as it stands.
    intercept = Exp(sv / N - (su / N) * slope);
    Real c = suv - ((one / N) * su) * sv;
    corr = c * c;
  }
  // corr holds a square, so the result is r squared: a falling curve gives a positive figure too,
  // and the direction shows only in the slope.
  corr = corr / su_var_corr;
  corr = corr / sv_var;

  // An overflow anywhere spreads to these as an infinity or a NaN.
  if (!su.ok() || !sv.ok() || !suv.ok() || !suu.ok() || !svv.ok() || !slope.ok() || !intercept.ok() ||
      !corr.ok())
    return Failed(FitFailure::overflow);
  FitResult r;
  r.intercept = intercept.value();
  r.slope = slope.value();
  r.corr_coeff = corr.value();
  return r;
}

Fit BestFit(const PerFit<FitResult>& fits) {
  // The correlations are compared as the program holds them, so that rounding
  // below a real's digits (two points fit every curve exactly, yet the doubles'
  // r^2 differ in their last bits) cannot pick a fit that shows the same figure.
  Fit best = Fit::none;
  double best_r2 = 0;
  for (Fit k : kFits) {
    if (!fits[k].ok()) continue;
    double r2 = AtRealPrecision(fits[k].corr_coeff);
    // The first usable fit is taken even if its figure is 0. After that only a greater one
    // replaces it, so a tie keeps the earlier fit in the order of kFits.
    if (best == Fit::none || r2 > best_r2) {
      best = k;
      best_r2 = r2;
    }
  }
  return best;
}

const char* FitNameLine(Fit fit) {
  switch (fit) {
    case Fit::linear: return " LINEAR ";
    case Fit::power: return " POWER ";
    case Fit::logarithmic: return " LOGARITHMIC ";
    case Fit::exponential: return " EXPONENTIAL ";
    case Fit::none: break;
  }
  return "";
}

// Only the two reasons about a value of 0 or less use the point number; Failed leaves it 0 for the
// others.
std::string FitFailureReason(FitFailure failure, int point) {
  switch (failure) {
    case FitFailure::none: return {};
    case FitFailure::no_points: return "NO DATA POINTS";
    case FitFailure::one_point: return "ONLY ONE DATA POINT";
    case FitFailure::x_not_positive: return "X OF POINT " + std::to_string(point) + " IS 0 OR LESS";
    case FitFailure::y_not_positive: return "Y OF POINT " + std::to_string(point) + " IS 0 OR LESS";
    case FitFailure::x_all_equal: return "ALL X ARE EQUAL";
    case FitFailure::y_all_equal: return "ALL Y ARE EQUAL";
    case FitFailure::division_by_zero: return "DIVISION BY ZERO";
    case FitFailure::overflow: return "A VALUE IS TOO LARGE";
  }
  return {};
}

const char* FitName(Fit fit) {
  switch (fit) {
    case Fit::linear: return "LINEAR";
    case Fit::power: return "POWER";
    case Fit::logarithmic: return "LOGARITHMIC";
    case Fit::exponential: return "EXPONENTIAL";
    case Fit::none: break;
  }
  return "";
}

// A power fit refused at point 3 for its X gives "POWER CURVE CANNOT BE COMPUTED: X OF POINT 3 IS
// 0 OR LESS"; a good result gives an empty string.
std::string FitFailureLine(Fit fit, const FitResult& r) {
  if (r.ok()) return {};
  return std::string(FitName(fit)) + " CURVE CANNOT BE COMPUTED: " + FitFailureReason(r.failure, r.point);
}

}  // namespace assay
