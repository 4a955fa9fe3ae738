#pragma once
#include <array>
#include <cstdint>

#include "assay/assay_state.h"
#include "assay/fits.h"

namespace assay {

// The standard points in the graph's pixels: each point's plot values (u, v) in
// the coordinates of the current fit, scaled so that all of them fill at most
// 275 by 155 pixels, the lowest 3 pixels above the horizontal axis and the
// leftmost 3 pixels right of the vertical one. IX grows to the right and IY
// upwards; the graph draws point i at (IX[i], 190 - IY[i]).
struct GraphPlot {
  // A point whose value has no logarithm under this fit: no plot (see
  // FitResult; only x_not_positive and y_not_positive occur here).
  FitFailure failure = FitFailure::none;
  int point = 0;
  int count = 0;  // the points 1 to count are plotted
  // Sized for the whole point table: a graph's tables of fewer points would be
  // overrun by a full table.
  std::array<double, kMaxPoints + 1> PX{}, PY{};
  std::array<int16_t, kMaxPoints + 1> IX{}, IY{};
  bool ok() const { return failure == FitFailure::none; }
};

// The plot of the points 1 to PointCount under `fit`, the logarithms taken where
// the fit takes them (none: the values as they are). The point table is not changed.
GraphPlot PlotPoints(const AssayState& state, Fit fit);

}  // namespace assay
