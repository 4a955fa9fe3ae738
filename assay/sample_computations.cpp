/*
 * Turns the readings of up to 50 specimens into results on a curve already fitted, X to Y or Y to
 * X. SampleComputations settles the fit and the direction, XToYSamples or YToXSamples the count
 * and whether readings come in pairs, and XToY or YToX then asks for the specimens, computes them
 * and shows them. Each computation has a SpecimenTable of its own, gone when it returns. Slope,
 * intercept and correlation come from the AssayState, so the fit has to be there first.
 */
#include "assay/assay.h"
#include "assay/number_format.h"

namespace assay {

namespace {

// The prompts of one computation; the name prompt of XToYSingle alone is in
// reverse video.
struct Prompts {
  const char* name;
  bool name_reversed;
  const char* reading1;
  const char* reading2;  // null for a single reading
  const char* dilution;
};

constexpr Prompts kXToYSingle{"SPECIMEN NAME ? ", true, "INPUT TEST X ? ", nullptr,
                              "ENTER DILUTION FACTOR [ und = 1 ] "};
constexpr Prompts kXToYPaired{"SPECIMEN NAME ? ", false, "ENTER TEST X1 ", "ENTER TEST X2 ",
                              "ENTER DILUTION FACTOR [ UND = 1 ] "};
constexpr Prompts kYToXSingle{"SPECIMEN ? ", false, "ENTER TEST Y ?  ", nullptr,
                              "ENTER DILUTION FACTOR [ UND = 1 ]  "};
constexpr Prompts kYToXPaired{"SPECIMEN NAME ? ", false, "ENTER TEST Y1 ?  ", "ENTER TEST Y2 ?  ",
                              " enter dilution factor [ und = 1 ] "};

// The letter must be given in upper case: for 'Y' the second test is against 'Y' - 'A' + 'a',
// which is 'y', so both cases match.
bool Is(char answer, char letter) { return answer == letter || answer == letter - 'A' + 'a'; }

void AskSpecimens(Dialogue& io, const Prompts& p, SpecimenTable& t, int count) {
  io.clear_screen();
  for (int i = 1; i <= count; ++i) {
    if (p.name_reversed) io.reverse_video();
    io.write(p.name);
    io.normal_video();
    t.SampleName[i] = io.read_text(kSampleNameLength);
    io.end_line();
    io.line();
    // A single reading goes straight into TestValue, the field Compute reads; the first of a pair
    // goes into Reading1, and TestValue waits for the mean taken below.
    io.ask_number(p.reading1, p.reading2 ? t.Reading1[i] : t.TestValue[i], kReadingRetry);
    io.line();
    if (p.reading2) {
      io.ask_number(p.reading2, t.Reading2[i], kReadingRetry);
      io.line();
    }
    t.Dilution[i] = io.strict_real([&io, &p] { io.write(p.dilution); });
    io.end_line();
    io.line();
    if (p.reading2) t.TestValue[i] = MeanOf(t.Reading1[i], t.Reading2[i]);
  }
}

// A failure does not stop the loop: the specimen keeps a result of 0 and its reason in NoResult,
// and the next one is computed as usual.
void Compute(SpecimenTable& t, int count, const AssayState& s, Fit fit, bool forwards) {
  for (int i = 1; i <= count; ++i) {
    double b = s.Intercept[fit], m = s.Slope[fit];
    CurveValue r = Diluted(
        forwards ? Forwards(fit, b, m, t.TestValue[i]) : Backwards(fit, b, m, t.TestValue[i]), t.Dilution[i]);
    t.SampleResult[i] = r.value;
    t.NoResult[i] = r.failure;
  }
}

void ResultLine(Dialogue& io, const SpecimenTable& t, int i, const char* start, const char* separator,
                bool exponent_form) {
  io.line(start + std::to_string(i) + separator + t.SampleName[i] + " = " + ResultText(t, i, exponent_form));
}

void XToY(const AssayState& s, Dialogue& io, int count, Fit fit, bool paired) {
  SpecimenTable t;
  AskSpecimens(io, paired ? kXToYPaired : kXToYSingle, t, count);
  if (fit == Fit::none) return;
  Compute(t, count, s, fit, true);
  // Specimen 1 is shown as "# 1" for pairs under a fit other than linear and as "#1" otherwise.
  const char* start = paired && fit != Fit::linear ? "# " : "#";
  for (int i = 1; i <= count; ++i) ResultLine(io, t, i, start, "  ", fit == Fit::exponential);
  io.press_any_key();
}

// Unlike XToY this shows the fit's own results above the specimens and offers a printout, which
// has to come before the return because the table is local.
void YToX(const AssayState& s, Dialogue& io, pc::Dos& dos, int count, Fit fit, bool paired) {
  SpecimenTable t;
  AskSpecimens(io, paired ? kYToXPaired : kYToXSingle, t, count);
  if (fit != Fit::none) {
    Compute(t, count, s, fit, false);
    ShowFitResults(s, io, fit);
    const char* separator = paired && fit == Fit::power ? "   " : "  ";
    for (int i = 1; i <= count; ++i) ResultLine(io, t, i, "#  ", separator, false);
    io.press_any_key();
  }
  io.line();
  io.reverse_video();
  io.write(" do you want a hardcopy?  [ Y/N ] ");
  io.normal_video();
  char answer = io.read_letter();
  io.end_line();
  if (Is(answer, 'Y')) PrintSampleReport(t, count, paired, io, dos);
}

// The result lies in 0 to 50, which keeps the loops over 1 to count inside the table's 51 slots;
// with 0 they do not run.
int AskCount(Dialogue& io) {
  // The table holds 50; 0 asks for nothing, and a negative count is a typing
  // mistake like any other.
  int16_t count =
      io.strict_integer([&io] { io.write("HOW MANY SAMPLES TO BE CALCULATED ? "); }, 0, kMaxSpecimens);
  io.end_line();
  return count;
}

void XToYSamples(const AssayState& s, Dialogue& io, Fit fit) {
  io.line();
  io.reverse_video();
  io.write("computation of x points");
  io.normal_video();
  io.line();
  int count = AskCount(io);
  io.write("ARE PAIRS OF NUMBERS TO BE CALCULATED [Y/N ] ");
  char answer = io.read_letter();
  io.end_line();
  // Only N, in either case, means single readings; another letter is taken as a yes.
  XToY(s, io, count, fit, !Is(answer, 'N'));
}

void YToXSamples(const AssayState& s, Dialogue& io, pc::Dos& dos, Fit fit) {
  io.line();
  io.reverse_video();
  io.write("COMPUTATIONS OF Y POINTS");
  io.normal_video();
  io.line();
  int count = AskCount(io);
  io.write("ARE PAIRS OF NUMBERS TO BE CALCULATED ? [ Y/N ]  ");
  char answer = io.read_letter();
  io.end_line();
  YToX(s, io, dos, count, fit, !Is(answer, 'N'));
}

}  // namespace

void SampleComputations(AssayState& s, Dialogue& io, pc::Dos& dos) {
  // A fit that is not offered starts the option again.
  for (;;) {
    io.discard_input();
    io.clear_screen();
    io.reverse_video();
    io.write("* use this routine only after computations * ");
    io.normal_video();
    io.write(" CONTINUE ?  [ Y/N ] ");
    char answer = io.read_letter();
    io.end_line();
    if (Is(answer, 'N')) return;
    for (Fit k : kFits) {
      if (s.CorrCoeff[k] == 0) continue;
      io.write("( " + std::to_string(FitNumber(k)) + " ) ");
      ShowFitName(io, k);
    }
    io.line();
    Fit fit = FitOfNumber(io.strict_integer([&io] { io.write("ENTER WHICH  ?  "); }));
    io.end_line();
    // The number was read without a range, so it may name no fit; a correlation of 0 means there
    // is no curve to read from. Starting again brings back the CONTINUE question, where N is the
    // way out.
    if (fit == Fit::none || s.CorrCoeff[fit] == 0) continue;
    io.write("ENTER X TO Y [ press x ] or Y TO X [ press y ] ");
    char direction = io.read_letter();
    io.end_line();
    // A letter other than X, not just Y, goes from Y to X.
    if (Is(direction, 'X'))
      XToYSamples(s, io, fit);
    else
      YToXSamples(s, io, dos, fit);
    return;
  }
}

}  // namespace assay
