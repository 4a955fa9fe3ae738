#pragma once
#include <cmath>

namespace assay {

// The program's floating-point number was a 6-byte real: about 11 significant
// digits, magnitudes from 2^-128 to just under 2^127. Values are computed in
// double and kept inside that range, so that what overflowed there overflows
// here and what vanished there becomes 0 here.
inline constexpr double kRealMax = 0x1.fffffffffep126;  // about 1.7e38
inline constexpr double kRealMin = 0x1p-128;            // about 2.9e-39

// A result beyond the range is an overflow, kept as an infinity so that it
// spreads through the rest of a computation; a result below it is 0.
inline double InRealRange(double v) {
  if (std::isnan(v)) return v;
  if (std::fabs(v) > kRealMax) return std::copysign(INFINITY, v);
  if (std::fabs(v) < kRealMin) return 0.0;
  return v;
}

inline bool IsReal(double v) { return std::isfinite(v) && std::fabs(v) <= kRealMax; }

// One value of the real type: every operation's result is brought into the
// range, as each operation of the original was. The fits are written with it so
// that their operation orders read as the formulas do.
class Real {
 public:
  constexpr Real() = default;
  Real(double v) : v_(InRealRange(v)) {}  // NOLINT: a real is made from any double
  double value() const { return v_; }
  bool ok() const { return IsReal(v_); }

  friend Real operator+(Real a, Real b) { return Real(a.v_ + b.v_); }
  friend Real operator-(Real a, Real b) { return Real(a.v_ - b.v_); }
  friend Real operator*(Real a, Real b) { return Real(a.v_ * b.v_); }
  friend Real operator/(Real a, Real b) { return Real(a.v_ / b.v_); }

 private:
  double v_ = 0.0;
};

inline Real Exp(Real x) { return Real(std::exp(x.value())); }
// The caller makes sure that x is above 0.
inline Real Ln(Real x) { return Real(std::log(x.value())); }

}  // namespace assay
