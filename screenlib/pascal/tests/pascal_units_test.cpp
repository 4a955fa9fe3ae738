// Pascal programs using the Tessella and Crt units, compiled with fpc and run
// headless on the virtual PC.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "platform/pc.h"
#include "screenlib/pascal/tests/pascal_programs.h"
#include "screenlib/screenlib.h"

namespace {

using pascal_test::compile;
using pascal_test::copy_program;
using pascal_test::run_headless;
using pc::testing::read_file;
using pc::testing::TempDir;

#define SKIP_WITHOUT_PASCAL()                                                              \
  do {                                                                                     \
    if (std::string why = pascal_test::why_no_pascal(); !why.empty()) GTEST_SKIP() << why; \
  } while (0)

std::string build(const TempDir& dir, const std::string& name) {
  std::string log;
  std::string exe = compile(dir.path(), copy_program(dir.path(), name), log);
  EXPECT_FALSE(exe.empty()) << log;
  return exe;
}

TEST(PascalUnits, ConsoleAndFieldsShareTheScreen) {
  SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "console_fields.pas");
  ASSERT_FALSE(exe.empty());
  auto run = run_headless(exe, dir.path(), "Ann<Enter>12.5<Enter><Ctrl-Y>Widgets!!<F10>");
  ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
  ASSERT_EQ(run.screen.size(), 4000u);

  // Write and ReadLn's echo in the colours the program set, then NormVideo.
  EXPECT_EQ(run.text(1, 9, 1), "Name? Ann");
  for (int x = 1; x <= 9; ++x) EXPECT_EQ(run.attr(x, 1), 0x1E) << "column " << x;
  EXPECT_EQ(run.text(1, 11, 2), "Hello, Ann!");
  EXPECT_EQ(run.attr(1, 2), 0x07);
  // The number field redrawn right-aligned on leaving; the text field as typed.
  EXPECT_EQ(run.text(10, 17, 5), "    12.5");
  EXPECT_EQ(run.attr(10, 5), screenlib::Reverse);
  EXPECT_EQ(run.text(10, 19, 6), "Widgets!! ");
  EXPECT_EQ(run.text(1, 7, 8), "X=1 Y=8");

  // The STRING[6] keeps six characters, whatever the field showed.
  EXPECT_EQ(read_file(dir.file("values.txt")),
            "name=Ann\n"
            "price=12.50 key=13\n"
            "item=Widget key=324 length=6\n"
            "keys=324 27 FALSE\n"
            "types=" +
                std::to_string(screenlib::BYTES) + " " + std::to_string(screenlib::SHORTINTS) + " " +
                std::to_string(screenlib::INTEGERS) + " " + std::to_string(screenlib::WORDS) + " " +
                std::to_string(screenlib::LONGINTS) + " " + std::to_string(screenlib::REALS) + " " +
                std::to_string(screenlib::BOOLEANS) + " " + std::to_string(screenlib::STRINGS) + " " +
                std::to_string(screenlib::ENGLISH) + " " + std::to_string(screenlib::DATE) + " " +
                std::to_string(screenlib::TIME) + " " + std::to_string(screenlib::Reverse) + "\n");
}

// Every way out shuts the platform down (the screen is written) with the status
// the platform's own programs give, and runs the exit procedures where they do.
TEST(PascalUnits, EveryEndShutsThePlatformDown) {
  SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "program_ends.pas");
  ASSERT_FALSE(exe.empty());
  struct Case {
    const char* way;
    const char* keys;
    int status;
    const char* exit_log;  // empty: the exit procedures do not run
  };
  const Case cases[] = {
      {"normal", "abq", 0, "exit procedure ran, code 0\n"},
      {"halt", "", 3, "exit procedure ran, code 3\n"},
      {"break", "a<Ctrl-Break>", 255, "exit procedure ran, code 255\n"},
      {"divide", "", 200, "exit procedure ran, code 200\n"},
      {"script", "a", pc::run_status::kScriptUsedUp, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    std::filesystem::remove(dir.file("ends.txt"));
    auto run = run_headless(exe, dir.path(), c.keys, {c.way});
    EXPECT_EQ(run.result.exit_status, c.status) << run.result.err;
    ASSERT_EQ(run.screen.size(), 4000u);
    EXPECT_EQ(run.text(1, 7, 1), "waiting");
    EXPECT_EQ(read_file(dir.file("ends.txt")), c.exit_log);
  }
}

// Ctrl-Break shows ^C on the screen; a run-time error of the Pascal program is
// reported as the platform reports its own, on the PC's standard output (here
// redirected to a file), once.
TEST(PascalUnits, BreakAndRunTimeErrorsAreReportedAsOnThePc) {
  SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "program_ends.pas");
  ASSERT_FALSE(exe.empty());
  auto broken = run_headless(exe, dir.path(), "<Ctrl-Break>", {"break"});
  EXPECT_EQ(broken.text(1, 2, 2), "^C");
  auto divided = run_headless(exe, dir.path(), "", {"divide"});
  EXPECT_TRUE(
      std::regex_match(divided.result.out, std::regex("Runtime error 200 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << divided.result.out;
  EXPECT_EQ(divided.result.err, "");
}

TEST(PascalUnits, LibraryErrorReportWaitsForEsc) {
  SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "program_ends.pas");
  ASSERT_FALSE(exe.empty());
  auto run = run_headless(exe, dir.path(), "x<Snap:report.bin><Esc>", {"report"});
  EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
  std::string report = read_file(dir.file("report.bin"));
  ASSERT_EQ(report.size(), 4000u);
  EXPECT_EQ(report.substr(24 * 160, 12), std::string("E\xF0R\xF0R\xF0O\xF0R\xF0:\xF0", 12));
  EXPECT_EQ(run.text(1, 55, 25), std::string(55, ' '));
}

TEST(PascalUnits, AProgramOfAnotherInterfaceVersionIsToldToRecompile) {
  SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "other_version.pas");
  ASSERT_FALSE(exe.empty());
  auto run = run_headless(exe, dir.path(), "");
  EXPECT_EQ(run.result.exit_status, pc::run_status::kBadSettings);
  EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1) << run.result.err;
  EXPECT_NE(run.result.err.find("recompile"), std::string::npos) << run.result.err;
  EXPECT_TRUE(run.screen.empty());
}

TEST(PascalUnits, BadSettingsEndTheProgramBeforeItRuns) {
  SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "program_ends.pas");
  ASSERT_FALSE(exe.empty());
  pc::testing::RunOptions options;
  options.working_dir = dir.path();
  options.env = {{"PC_FRONTEND", "headless"}, {"PC_ADAPTER", "hercules"}};
  auto run = pc::testing::run_binary(exe, options);
  EXPECT_EQ(run.exit_status, pc::run_status::kBadSettings);
  EXPECT_NE(run.err.find("PC_ADAPTER"), std::string::npos) << run.err;
  EXPECT_EQ(read_file(dir.file("ends.txt")), "");
}

}  // namespace
