// How a real program's run ends, as a person or a script sees it from outside:
// the status, the lines on standard error and output, the screen file.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::program_path;
using testing::run_binary;
using testing::RunOptions;
using testing::RunResult;

RunResult run_probe(const std::string& keys, std::vector<std::string> args = {}) {
  RunOptions options;
  options.args = std::move(args);
  options.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", keys}};
  options.screen_file = "screen.txt";
  return run_binary(program_path("platform_probe"), options);
}

TEST(ProgramEnd, ASnapshotThatCannotBeWrittenIsReportedAtTheEnd) {
  RunResult run = run_probe("<Snap:/nonexistent/x.txt>x");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "platform_probe: <Snap>: cannot write /nonexistent/x.txt: No such file or directory\n");
  EXPECT_EQ(run.screen.substr(0, 29), "Press a key to end the probe.");
}

// An ordinary C++ exception escaping the program ends it like a machine fault:
// one line naming it, its own status, standard output and the screen file
// written.
TEST(ProgramEnd, AnExceptionEscapingTheProgramIsOneLineAndStatus125) {
  RunResult run = run_probe("x", {"throw"});
  EXPECT_EQ(run.exit_status, 125);
  EXPECT_EQ(run.err, "platform_probe: internal error: std::out_of_range: probe\n");
  EXPECT_EQ(run.out, "probe started\r\n");
  EXPECT_EQ(run.screen.substr(0, 29), "Press a key to end the probe.");
}

// Running out of memory is an internal error like any other: one line, its
// status, and the screen file still written once the program's memory is back.
TEST(ProgramEnd, OutOfMemoryIsOneLineAndStatus125) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than any limit leaves";
#endif
  RunOptions options;
  options.args = {"memory"};
  options.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", "x"}};
  options.screen_file = "screen.txt";
  options.address_space_limit = 256ull << 20;
  RunResult run = run_binary(program_path("platform_probe"), options);
  EXPECT_EQ(run.exit_status, 125);
  EXPECT_EQ(run.err, "platform_probe: internal error: out of memory (std::bad_alloc)\n");
  EXPECT_EQ(run.screen.substr(0, 29), "Press a key to end the probe.");
}

// A bad setting ends every program before it starts, in one line and status 2,
// however bad (a number no int holds once crashed the key-name parser).
TEST(ProgramEnd, BadKeyScriptsEndInOneLineAndStatus2) {
  const char* const scripts[] = {"<F99999999999>", "<Alt-F99999999999>", "<F2147483648>", "<F1x>", "@/tmp"};
  for (const char* keys : scripts) {
    PC_CASE(keys);
    RunResult run = run_probe(keys);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err.rfind("platform_probe: PC_KEYS: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.screen, "");
  }
}

}  // namespace
}  // namespace pc
