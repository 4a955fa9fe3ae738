#include "assay/run_assayfit.h"

#include "assay/assay.h"
#include "assay/dos_lines.h"

namespace assay {

void AssayFitMain(pc::Pc& pc) {
  KeyboardLines keyboard(pc.console);
  StandardInputLines standard_input(pc.dos, pc.runtime);
  // Output that cannot reach a redirected standard output is lost as a screen
  // would lose it; its status must not be left pending for the program's files.
  Dialogue io(
      pc.console, pc.runtime, keyboard, standard_input,
      [&pc](std::string_view text) {
        pc.dos.write_stdout(text);
        pc.runtime.clear_io_error();
      },
      pc.dos.stdin_redirected());
  // On a line of its own, below the question whose answer was cut.
  standard_input.set_cut_notice([&io](int line_number) {
    io.line();
    io.line("STANDARD INPUT LINE " + std::to_string(line_number) + " IS LONGER THAN " +
            std::to_string(DosTextLines::kLongestLine) + " CHARACTERS: THE REST IS SKIPPED");
  });
  AssayState state;
  RunAssayFit(state, io, pc.dos);
}

}  // namespace assay
