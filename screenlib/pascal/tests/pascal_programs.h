#pragma once
// Pascal programs built with fpc against the Tessella and Crt units of this tree,
// with the command line the README gives, and run headless.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/run_program_for_test.h"

namespace pascal_test {

// Empty when fpc was found and the units were built; otherwise why the tests skip.
std::string why_no_pascal();

// Compiles `source` (a .pas file in `dir`) into `dir`; empty result with `log`
// holding fpc's output when it fails.
std::string compile(const std::string& dir, const std::string& source, std::string& log);
// Compiles a unit (a generated .Pas file) in `dir`; false with `log` on failure.
bool compile_unit(const std::string& dir, const std::string& source, std::string& log);

// What a Pascal program needs in its environment to run in this build: in a
// sanitizer build the instrumented library needs the sanitizer's run-time loaded
// first, which an fpc-built program does not link; otherwise nothing.
std::map<std::string, std::string> program_environment();
// The same as `NAME=value ` words for a shell command line.
std::string program_environment_words();

// A program's source from screenlib/pascal/tests/programs, copied into `dir`.
std::string copy_program(const std::string& dir, const std::string& name);

// Runs `program` headless in `dir` with the key script `keys`; the screen at the
// end is read from PC_SCREEN_OUT.
struct HeadlessRun {
  pc::testing::RunResult result;
  std::vector<uint8_t> screen;  // 4000 bytes, empty when none was written

  uint8_t ch(int x, int y) const { return screen.at(static_cast<size_t>((y - 1) * 160 + (x - 1) * 2)); }
  uint8_t attr(int x, int y) const { return screen.at(static_cast<size_t>((y - 1) * 160 + (x - 1) * 2 + 1)); }
  // Columns x1 to x2 of row y.
  std::string text(int x1, int x2, int y) const;
};
HeadlessRun run_headless(const std::string& program, const std::string& dir, const std::string& keys,
                         const std::vector<std::string>& args = {});

}  // namespace pascal_test
