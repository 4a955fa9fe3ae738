/*
 * Shows the title once, then repeats the menu and carries out the chosen option until the user
 * leaves. The options work on one AssayState, so what one enters, loads or computes is what the
 * later ones find. CurrentFit links them: the fit options set it, and the hardcopy and the graph
 * use it.
 */
#include "assay/assay.h"

namespace assay {

void RunAssayFit(AssayState& state, Dialogue& io, pc::Dos& dos) {
  ShowTitle(io);
  OptionsMenu(state, io, dos);
}

void ShowTitle(Dialogue& io) {
  // The first line keeps the colours the program found; every later one is
  // written after a colour change.
  io.clear_screen();
  io.line("           ASSAYFIT -- IBM VERSION 2.0");
  io.reverse_video();
  io.write("              <+> MULTIPLE REGRESSION ON X,Y DATA <+>           ");
  // The normal colours return before the line is ended, so the line end is not written in reverse
  // video.
  io.normal_video();
  io.line();
  io.line("                   DRAWS THE BEST LINE.");
  io.line();
  io.line();
  io.line("                  FOUR FITS ARE AVAILABLE: ");
  io.line("                    LINEAR : y = b + mx");
  io.line("                     POWER : y = bx ^ m ");
  io.line("               LOGARITHMIC : y = b + b ln(x)");
  io.line("               EXPONENTIAL : y = b exp(mx) ");
  io.line();
  io.press_any_key();
}

namespace {

void ShowMenu(Dialogue& io) {
  io.clear_screen();
  io.line(" options:  ");
  io.line();
  for (const char* text :
       {"          (1) compute linear curve", "          (2) compute power curve",
        "          (3) compute logarithmic curve", "          (4) compute exponential curve",
        "          (5) compute & find the best fit", "          (6) LIST AND/OR EDIT DATA",
        "          (7) ENTER DATA TABLE FOR STANDARD CURVE"})
    io.line(text);
  // Written in pieces because only the word SAMPLES is in reverse video.
  io.write("          (8)  ");
  io.reverse_video();
  io.write("  SAMPLES  ");
  io.normal_video();
  io.line("  FOR CALCULATIONS  ");
  for (const char* text :
       {"          (9) hardcopy of standard curve", "          (10)  load previous saved standard curve",
        "          (11)  display graph of standard curve", "          (12)  exit to the system"})
    io.line(text);
  io.line();
}

}  // namespace

void OptionsMenu(AssayState& state, Dialogue& io, pc::Dos& dos) {
  for (;;) {
    ShowMenu(io);
    // The choice leaves the rest of its line pending for the option.
    int16_t choice = io.strict_integer([&io] {
      // The prompt is passed as a function, since it changes colours around its text.
      io.reverse_video();
      io.line("  please make your selection:  ");
      io.normal_video();
    });
    // A number outside 1 to 12 does nothing, and the menu is drawn again.
    switch (choice) {
      case 1:
      case 2:
      case 3:
      case 4:
      // The choice itself goes to ComputeFit, which has to tell the single fits 1 to 4 from the
      // search for the best one, 5. The fit it returns replaces the current one.
      case 5: state.CurrentFit = ComputeFit(state, io, choice); break;
      case 6: EditOrList(state, io); break;
      case 7: EnterStandardCurve(state, io, dos); break;
      case 8: SampleComputations(state, io, dos); break;
      case 9: PrintCurve(state, io, dos); break;
      case 10: LoadCurve(state, io, dos); break;
      case 11: ShowGraph(state, io, state.CurrentFit); break;
      // Ends the loop, and RunAssayFit with it.
      case 12: return;
      default: break;
    }
  }
}

}  // namespace assay
