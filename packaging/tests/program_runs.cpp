/*
 * Keeps a table of one sample run per program and judges a finished run against its row. A test
 * starts the program with the row's arguments and keys, then passes the result to the judge, which
 * collects each mismatch as a line of text; an empty string means the run matched.
 */
#include "packaging/tests/program_runs.h"

namespace pc::testing {

const std::vector<ProgramRun>& program_runs() {
  static const std::vector<ProgramRun> runs = {
      {"tessella", {}, "x<Alt-F10>", "screen.png", 0, "\x89PNG"},
      {"assayfit", {}, "<Enter>12<Enter>", "screen.txt", 0, "(1) compute linear curve"},
      {"sortdir", {"*.TXT"}, "", "", 0, "\xc2\xabTXT\xc2\xbbHELLO"},
      {"morekeys", {}, "<Esc>", "screen.txt", 0, "More Keys"},
      {"shiftkeys", {}, "", "screen.txt", 124, "Shift Keys"},
      {"noreboot", {}, "", "screen.txt", 124, "REBOOT PROHIBITED"},
      {"xorsprite", {}, "", "screen.png", 0, "\x89PNG"},
      {"xorsprite2", {}, "", "screen.pbm", 0, "P4"},
      {"screenfill", {}, "", "screen.txt", 0, "****"},
      {"squaredemo", {}, "x", "screen.txt", 0, "The square of 4 is 16"},
  };
  return runs;
}

std::string what_went_wrong(const ProgramRun& program_run, const RunResult& run) {
  std::string wrong;
  if (run.exit_status != program_run.status)
    wrong += "exit status " + std::to_string(run.exit_status) + ", not " +
             std::to_string(program_run.status) + "\n";
  // A row without a screen file, such as sortdir's, is judged by its standard output.
  const std::string& shown = std::string(program_run.screen_file).empty() ? run.out : run.screen;
  if (shown.find(program_run.shows) == std::string::npos)
    wrong += "it does not show \"" + std::string(program_run.shows) + "\": " + shown.substr(0, 200) + "\n";
  if (run.err.find("missing") != std::string::npos) wrong += "a part is missing\n";
  // Standard error is added only to a failure, so harmless messages there leave a good run's
  // answer empty.
  return wrong.empty() ? wrong : wrong + run.err;
}

}  // namespace pc::testing
