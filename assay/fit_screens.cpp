#include "assay/assay.h"
#include "assay/fits.h"
#include "assay/number_format.h"

namespace assay {

void ClearFits(AssayState& s) {
  s.Intercept.fill(0);
  s.Slope.fill(0);
  s.CorrCoeff.fill(0);
}

void ShowFitName(Dialogue& io, Fit fit) { io.line(FitNameLine(fit)); }

void ShowFitResults(const AssayState& s, Dialogue& io, Fit fit) {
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

// A screen that says why there is no result, up to its banner.
void ShowNoResult(Dialogue& io, const std::string& why) {
  io.clear_screen();
  io.line();
  io.line(why);
  io.line();
  io.press_any_key();
}

void BestFitBanner(Dialogue& io, const char* text) {
  io.reverse_video();
  io.write(text);
  io.normal_video();
  io.line();
}

// One fit with its screen, bell and wait. A fit that cannot be computed gets a
// screen with the reason and the same wait, so that the answers a session gives
// (and a batch file holds) stay in step; the tables stay cleared.
FitResult ComputeOneFit(AssayState& s, Dialogue& io, Fit fit) {
  ClearFits(s);
  FitResult r = ComputeFitValues(s, fit);
  if (r.ok()) {
    s.Intercept[fit] = r.intercept;
    s.Slope[fit] = r.slope;
    s.CorrCoeff[fit] = r.corr_coeff;
    ShowFitResults(s, io, fit);
    if (fit != Fit::exponential) io.bell();
  } else {
    ShowNoResult(io, FitFailureLine(fit, r));
  }
  io.end_line();
  return r;
}

}  // namespace

Fit ComputeFit(AssayState& s, Dialogue& io, int16_t n) {
  if (Fit fit = FitOfNumber(n); fit != Fit::none) return ComputeOneFit(s, io, fit).ok() ? fit : Fit::none;
  if (n != 5) {
    ClearFits(s);
    io.end_line();
    return Fit::none;
  }
  ClearFits(s);
  PerFit<FitResult> noted;
  for (Fit k : kFits) noted[k] = ComputeOneFit(s, io, k);
  Fit best = BestFit(noted);
  if (best == Fit::none) {
    // The reason takes the places of the best fit's two screens, with their
    // waits, so that the answers a session gives stay in step.
    constexpr const char* kNoCurve = "NO CURVE CAN BE COMPUTED FROM THESE DATA POINTS";
    ShowNoResult(io, kNoCurve);
    io.end_line();
    ShowNoResult(io, kNoCurve);
    BestFitBanner(io, "     N O    B E S T    F I T     ");
    io.press_any_key();
    io.end_line();
    return Fit::none;
  }
  io.line();
  ComputeOneFit(s, io, best);
  io.clear_screen();
  ShowFitResults(s, io, best);
  BestFitBanner(io, "     B E S T    F I T     ");
  io.bell();
  io.press_any_key();
  io.end_line();
  return best;
}

}  // namespace assay
