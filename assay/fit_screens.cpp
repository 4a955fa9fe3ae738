#include "assay/assay.h"
#include "assay/fits.h"
#include "assay/number_format.h"

namespace assay {

void ClearFits(AssayState& s) {
  s.Intercept.fill(0);
  s.Slope.fill(0);
  s.CorrCoeff.fill(0);
}

void ShowFitName(Dialogue& io, int fit) { io.line(FitNameLine(fit)); }

void ShowFitResults(const AssayState& s, Dialogue& io, int fit) {
  io.clear_screen();
  io.line();
  ShowFitName(io, fit);
  io.line();
  io.line("Y - INTERCEPT =  " + FormatFixed(s.Intercept[fit], 3));
  io.line();
  io.line("SLOPE         =  " + FormatFixed(s.Slope[fit], 3));
  io.line();
  io.line("CORR.COEFF    =  " + FormatFixed(s.CorrCoeff[fit], 3));
  io.press_any_key();
}

namespace {

// One fit with its screen, bell and wait. A fit that cannot be computed gets a
// screen with the reason and the same wait, so that the answers a session gives
// (and a batch file holds) stay in step; the tables stay cleared.
FitResult ComputeOneFit(AssayState& s, Dialogue& io, int fit) {
  ClearFits(s);
  FitResult r = ComputeFitValues(s, fit);
  if (r.ok()) {
    s.Intercept[fit] = r.intercept;
    s.Slope[fit] = r.slope;
    s.CorrCoeff[fit] = r.corr_coeff;
    ShowFitResults(s, io, fit);
    if (fit != 4) io.bell();
  } else {
    io.clear_screen();
    io.line();
    io.line(FitFailureLine(fit, r));
    io.line();
    io.press_any_key();
  }
  io.end_line();
  return r;
}

}  // namespace

int ComputeFit(AssayState& s, Dialogue& io, int16_t n) {
  if (n >= 1 && n <= kFitCount) return ComputeOneFit(s, io, n).ok() ? n : 0;
  if (n != 5) {
    ClearFits(s);
    io.end_line();
    return 0;
  }
  ClearFits(s);
  std::array<FitResult, kFitCount + 1> noted;
  for (int k = 1; k <= kFitCount; ++k) noted[k] = ComputeOneFit(s, io, k);
  int best = BestFit(noted);
  if (best == 0) {
    io.clear_screen();
    io.line();
    io.line("NO CURVE CAN BE COMPUTED FROM THESE DATA POINTS");
    io.line();
    io.press_any_key();
    io.end_line();
    return 0;
  }
  io.line();
  ComputeOneFit(s, io, best);
  io.clear_screen();
  ShowFitResults(s, io, best);
  io.reverse_video();
  io.write("     B E S T    F I T     ");
  io.normal_video();
  io.line();
  io.bell();
  io.press_any_key();
  io.end_line();
  return best;
}

}  // namespace assay
