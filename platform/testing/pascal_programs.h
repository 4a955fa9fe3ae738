#pragma once
// Pascal programs built with fpc against the Tessella and Crt units of this tree,
// with the command line the README gives, and run headless.
#include <map>
#include <string>

#include "platform/testing/headless_run.h"

namespace pc::testing {

// Empty when fpc was found and the units were built; otherwise why the tests skip.
std::string why_no_pascal();

// In a test body: skips the test, saying why, where Pascal programs cannot be built.
#define PC_SKIP_WITHOUT_PASCAL()                                                           \
  do {                                                                                     \
    if (std::string why = pc::testing::why_no_pascal(); !why.empty()) GTEST_SKIP() << why; \
  } while (0)

// Compiles `source` (a .pas file in `dir`) into `dir`; empty result with `log`
// holding fpc's output when it fails.
std::string compile_pascal(const std::string& dir, const std::string& source, std::string& log);
// Compiles a unit (a generated .Pas file) in `dir`; false with `log` on failure.
bool compile_pascal_unit(const std::string& dir, const std::string& source, std::string& log);

// What a Pascal program needs in its environment to run in this build: in a
// sanitizer build the instrumented library needs the sanitizer's run-time loaded
// first, which an fpc-built program does not link; otherwise nothing.
std::map<std::string, std::string> pascal_program_environment();
// The same as `NAME=value ` words for a shell command line.
std::string pascal_program_environment_words();

// Copies `name` from the source tree's folder `source_folder` (relative to the
// tree's root) into `dir`; returns the name.
std::string copy_source_file(const std::string& source_folder, const std::string& dir,
                             const std::string& name);

// A Pascal program run headless in `dir`, with the environment it needs.
HeadlessRun run_pascal_headless(const std::string& program, const std::string& dir, const std::string& keys,
                                const std::vector<std::string>& args = {});

}  // namespace pc::testing
