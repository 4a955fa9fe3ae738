#pragma once
#include <array>
#include <string>

#include "assay/fit_kind.h"

namespace assay {

inline constexpr int kMaxSpecimens = 50;  // the specimen table's size
inline constexpr size_t kSampleNameLength = 25;

// One computation's specimens, indexed 1 to 50; index 0 is never used.
struct SpecimenTable {
  std::array<std::string, kMaxSpecimens + 1> SampleName;  // at most 25 characters
  std::array<double, kMaxSpecimens + 1> Reading1{}, Reading2{}, TestValue{}, Dilution{}, SampleResult{};
  // Why SampleResult could not be computed; null when it was.
  std::array<const char*, kMaxSpecimens + 1> NoResult{};
};

// A value read from the curve, or why there is none.
struct CurveValue {
  double value = 0;
  const char* failure = nullptr;  // a short reason: "DIVISION BY ZERO", ...
  bool ok() const { return failure == nullptr; }
};

// Y from a test X under `fit` with b and m of that fit, and X from a test Y.
CurveValue Forwards(Fit fit, double b, double m, double x);
CurveValue Backwards(Fit fit, double b, double m, double y);
// The value times the dilution factor.
CurveValue Diluted(CurveValue value, double dilution);
// The mean of two readings (never beyond the range of the readings).
double MeanOf(double a, double b);

// What a result line or a printed row shows for a result: the value in its form,
// or the reason in parentheses.
std::string ResultText(const SpecimenTable& table, int i, bool exponent_form);

}  // namespace assay
