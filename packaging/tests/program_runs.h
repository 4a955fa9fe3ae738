#pragma once
// One headless run of each program of the suite that shows it working, for the
// tests of an installed suite (a moved prefix, the Debian package).
#include <string>
#include <vector>

#include "platform/testing/run_program_for_test.h"

namespace pc::testing {

struct ProgramRun {
  const char* program;
  std::vector<std::string> args;
  const char* keys;
  const char* screen_file;  // its format; a .png needs the codecs module from the module folder
  int status;
  const char* shows;  // on the screen file, or on the standard output when there is none
};

// Every program's run, in the order of the suite's list. They run in a folder
// holding the file HELLO.TXT, which sortdir lists.
const std::vector<ProgramRun>& program_runs();

// How `run` of `program_run` went against what it should: "" when it did.
std::string what_went_wrong(const ProgramRun& program_run, const RunResult& run);

}  // namespace pc::testing
