#include "assay/graph_scale.h"

#include <algorithm>
#include <cmath>

namespace assay {

GraphPlot PlotPoints(const AssayState& s, Fit fit) {
  GraphPlot g;
  // Every logarithm is taken before anything is drawn, so a value without one is
  // found while the screen is still the text screen.
  const TransformedPoints points = TransformPoints(s, fit);
  if (!points.ok()) {
    g.failure = points.failure;
    g.point = points.point;
    return g;
  }
  g.count = points.count;
  if (g.count == 0) return g;
  const auto& u = points.u;
  const auto& v = points.v;
  // Equal values replace nothing, so the first of equal extremes stands.
  double umax = u[1], umin = u[1], vmax = v[1], vmin = v[1];
  for (int i = 2; i <= g.count; ++i) {
    if (u[i] > umax) umax = u[i];
    if (u[i] < umin) umin = u[i];
    if (v[i] > vmax) vmax = v[i];
    if (v[i] < vmin) vmin = v[i];
  }
  double sx = 275 / ((umax - umin) + 1);
  double sy = 155 / ((vmax - vmin) + 1);
  for (int i = 1; i <= g.count; ++i) {
    g.PX[i] = u[i] * sx;
    g.PY[i] = v[i] * sy;
  }
  double px_min = g.PX[1], py_min = g.PY[1];
  for (int i = 2; i <= g.count; ++i) {
    if (g.PX[i] < px_min) px_min = g.PX[i];
    if (g.PY[i] < py_min) py_min = g.PY[i];
  }
  px_min -= 3;
  py_min -= 3;
  // Each offset lies from 3 to 278 (or 158), since the scale keeps the spread of
  // the values within 275 (or 155) pixels; the clamp only guards the conversion
  // against rounding in values far from 0.
  auto offset = [](double d) {
    return static_cast<int16_t>(std::clamp(std::trunc(d), double{INT16_MIN}, double{INT16_MAX}));
  };
  for (int i = 1; i <= g.count; ++i) {
    g.IX[i] = offset(g.PX[i] - px_min);
    g.IY[i] = offset(g.PY[i] - py_min);
  }
  return g;
}

}  // namespace assay
