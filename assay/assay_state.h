#pragma once
#include <array>
#include <cstdint>

#include "assay/fit_kind.h"

namespace assay {

inline constexpr int kMaxPoints = 50;  // the point table's size

// Everything the options share for the whole run; it starts as zeros and nothing
// of it survives the run but what SaveCurve writes to ASSAY.TXT. Tables are
// indexed as the program counts, from 1; index 0 is never used.
struct AssayState {
  // The standard curve. Y1 and Y2 are the two readings of the paired entry modes;
  // Y is their mean there.
  std::array<double, kMaxPoints + 1> X{}, Y{}, Y1{}, Y2{};
  int16_t PointCount = 0;
  // 0 before any entry, else 1 to 4 for the entry modes a to d of the last entry.
  int16_t EntryMode = 0;
  // The points were loaded from ASSAY.TXT after the last entry. The file holds no
  // readings, so Y1 and Y2 then belong to other points and are not printed.
  bool CurveLoaded = false;
  // The fit that the specimens, the hardcopy and the graph work with: none before
  // any fit was computed (or after one that could not be).
  Fit CurrentFit = Fit::none;
  // Fit results: after any computation only the fit just computed is not zero.
  PerFit<double> Intercept, Slope, CorrCoeff;
};

}  // namespace assay
