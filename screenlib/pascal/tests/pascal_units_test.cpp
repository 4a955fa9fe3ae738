// Pascal programs using the Tessella and Crt units, compiled with fpc and run
// headless on the virtual PC.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include "platform/pc.h"
#include "platform/testing/pascal_programs.h"
#include "platform/testing/table_case.h"
#include "screenlib/screenlib.h"

namespace {

using pc::testing::compile_pascal;
using pc::testing::copy_source_file;
using pc::testing::read_file;
using pc::testing::run_pascal_headless;
using pc::testing::TempDir;

std::string build(const TempDir& dir, const std::string& name) {
  std::string log;
  std::string exe =
      compile_pascal(dir.path(), copy_source_file("screenlib/pascal/tests/programs", dir.path(), name), log);
  EXPECT_FALSE(exe.empty()) << log;
  return exe;
}

TEST(PascalUnits, ConsoleAndFieldsShareTheScreen) {
  PC_SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "console_fields.pas");
  ASSERT_FALSE(exe.empty());
  auto run = run_pascal_headless(exe, dir.path(), "Ann<Enter>12.5<Enter><Ctrl-Y>Widgets!!<F10>");
  ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
  ASSERT_EQ(run.screen.bytes.size(), 4000u);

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

// Every routine reaches the library with its arguments in their places.
TEST(PascalUnits, TessellaRoutinesReachTheLibrary) {
  PC_SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "tessella_calls.pas");
  ASSERT_FALSE(exe.empty());
  auto run = run_pascal_headless(exe, dir.path(), "<Snap:put.bin>a<Ins><F1>d<Enter><Snap:loaded.bin>x");
  ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
  EXPECT_EQ(read_file(dir.file("calls.txt")),
            "keys 97 315 insert 128\n"
            "mapped 1 161\n"
            "exist TRUE FALSE\n"
            "failed save TRUE then 0\n");

  std::string put = read_file(dir.file("put.bin"));
  ASSERT_EQ(put.size(), 4000u);
  EXPECT_EQ(std::count(put.begin(), put.end(), 'P'), 2000);
  EXPECT_EQ(std::count(put.begin(), put.end(), '\x2A'), 2000);

  // The screen saved with SAVE_SCN and loaded back with LOAD_SCN.
  EXPECT_EQ(read_file(dir.file("SHOT.SCN")).size(), 4000u);
  pc::testing::HeadlessRun loaded;
  std::string bytes = read_file(dir.file("loaded.bin"));
  loaded.screen.bytes.assign(bytes.begin(), bytes.end());
  ASSERT_EQ(loaded.screen.bytes.size(), 4000u);
  EXPECT_EQ(loaded.text(1, 5, 3), "abcde");
  const uint8_t row3_attrs[] = {0x07, 0x4E, 0x4E, 0x4E, 0x07};
  for (int x = 1; x <= 5; ++x) EXPECT_EQ(loaded.attr(x, 3), row3_attrs[x - 1]) << "column " << x;
  EXPECT_EQ(loaded.ch(3, 2), 'Q');
  EXPECT_EQ(loaded.attr(3, 2), 0x1F);
  EXPECT_EQ(loaded.text(1, 4, 5), "six ");
  EXPECT_EQ(loaded.text(1, 10, 6), std::string(10, ' '));
  EXPECT_EQ(loaded.attr(10, 6), 0x70);
  EXPECT_EQ(loaded.attr(11, 6), 0x07);
  EXPECT_EQ(loaded.ch(1, 20), 0xA1);
  EXPECT_EQ(loaded.attr(1, 20), screenlib::Reverse);
  EXPECT_EQ(loaded.text(1, 6, 8), "loaded");

  // ShowTxt of the text copy SAVETXT made, in the attribute it was given.
  ASSERT_EQ(run.screen.bytes.size(), 4000u);
  EXPECT_EQ(run.text(1, 5, 3), "abcde");
  EXPECT_EQ(run.text(1, 6, 8), "      ");
  EXPECT_EQ(run.attr(1, 3), 0x1E);
  EXPECT_EQ(run.attr(80, 25), 0x1E);
}

TEST(PascalUnits, CrtRoutinesWorkInTheWindowAndCurrentAttribute) {
  PC_SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "crt_calls.pas");
  ASSERT_FALSE(exe.empty());
  // Ctrl-Break after CheckBreak := False does not end the program.
  auto run = run_pascal_headless(exe, dir.path(), "<F1><Ctrl-Break>x");
  ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
  EXPECT_EQ(read_file(dir.file("keys.txt")), "at 3 2 waiting TRUE keys 0 59 break FALSE\n");
  ASSERT_EQ(run.screen.bytes.size(), 4000u);
  // Window rows 5-10, columns 11-30, cleared in light grey on red; the written
  // line moved down by InsLine, the one below it removed by DelLine.
  EXPECT_EQ(run.text(11, 30, 6), std::string(20, ' '));
  EXPECT_EQ(run.attr(11, 6), 0x47);
  EXPECT_EQ(run.text(11, 20, 7), "  high low");
  EXPECT_EQ(run.attr(13, 7), 0x4F);
  EXPECT_EQ(run.attr(17, 7), 0x47);
  EXPECT_EQ(run.text(11, 30, 8), std::string(20, ' '));
  EXPECT_EQ(run.text(25, 30, 10), "end   ");
  EXPECT_EQ(run.attr(30, 10), 0x47);
  EXPECT_EQ(run.attr(10, 7), 0x07);
  EXPECT_EQ(run.attr(31, 7), 0x07);
}

// Every way out shuts the platform down (the screen is written) with the status
// the platform's own programs give, and runs the exit procedures where they do.
TEST(PascalUnits, EveryEndShutsThePlatformDown) {
  PC_SKIP_WITHOUT_PASCAL();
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
    PC_CASE(c.way, c.keys);
    std::filesystem::remove(dir.file("ends.txt"));
    auto run = run_pascal_headless(exe, dir.path(), c.keys, {c.way});
    EXPECT_EQ(run.result.exit_status, c.status) << run.result.err;
    ASSERT_EQ(run.screen.bytes.size(), 4000u);
    EXPECT_EQ(run.text(1, 7, 1), "waiting");
    EXPECT_EQ(read_file(dir.file("ends.txt")), c.exit_log);
  }
}

// Ctrl-Break shows ^C on the screen; a run-time error of the Pascal program is
// reported as the platform reports its own, on the PC's standard output (here
// redirected to a file), once.
TEST(PascalUnits, BreakAndRunTimeErrorsAreReportedAsOnThePc) {
  PC_SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "program_ends.pas");
  ASSERT_FALSE(exe.empty());
  auto broken = run_pascal_headless(exe, dir.path(), "<Ctrl-Break>", {"break"});
  EXPECT_EQ(broken.text(1, 2, 2), "^C");
  auto divided = run_pascal_headless(exe, dir.path(), "", {"divide"});
  EXPECT_TRUE(
      std::regex_match(divided.result.out, std::regex("Runtime error 200 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << divided.result.out;
  EXPECT_EQ(divided.result.err, "");
}

using pc::testing::shell_output;

// On a real terminal the front-end watches the fault signals to restore the
// terminal; a Pascal program's own run-time errors must still end through its
// exit procedures and the platform's shutdown.
TEST(PascalUnits, OnATerminalARunTimeErrorEndsThroughTheExitProcedures) {
  PC_SKIP_WITHOUT_PASCAL();
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  std::string exe = build(dir, "program_ends.pas");
  ASSERT_FALSE(exe.empty());
  const std::string tmux = "tmux -L pascal_units_test_" + std::to_string(getpid()) + " ";
  const std::string script = "cd " + dir.path() + " && stty -a > before; " +
                             pc::testing::pascal_program_environment_words() + exe +
                             " divide; echo rc=\\$?; stty -a > after; sleep 30";
  shell_output(tmux + "-f /dev/null new-session -d -x 100 -y 30 \"sh -c '" + script + "'\"");
  std::string screen;
  for (int i = 0; i < 200 && !std::filesystem::exists(dir.file("after")); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  screen = shell_output(tmux + "capture-pane -p");
  shell_output(tmux + "kill-server 2>/dev/null");
  EXPECT_NE(screen.find("rc=200"), std::string::npos) << screen;
  EXPECT_LT(screen.find("Runtime error 200 at "), screen.find("rc=200")) << screen;
  EXPECT_EQ(read_file(dir.file("ends.txt")), "exit procedure ran, code 200\n");
  EXPECT_EQ(read_file(dir.file("before")), read_file(dir.file("after"))) << "stty settings differ";
}

TEST(PascalUnits, LibraryErrorReportWaitsForEsc) {
  PC_SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "program_ends.pas");
  ASSERT_FALSE(exe.empty());
  auto run = run_pascal_headless(exe, dir.path(), "x<Snap:report.bin><Esc>", {"report"});
  EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
  std::string report = read_file(dir.file("report.bin"));
  ASSERT_EQ(report.size(), 4000u);
  EXPECT_EQ(report.substr(24 * 160, 12), std::string("E\xF0R\xF0R\xF0O\xF0R\xF0:\xF0", 12));
  EXPECT_EQ(run.text(1, 55, 25), std::string(55, ' '));
}

TEST(PascalUnits, AProgramOfAnotherInterfaceVersionIsToldToRecompile) {
  PC_SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "other_version.pas");
  ASSERT_FALSE(exe.empty());
  auto run = run_pascal_headless(exe, dir.path(), "");
  EXPECT_EQ(run.result.exit_status, pc::run_status::kBadSettings);
  EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1) << run.result.err;
  EXPECT_NE(run.result.err.find("recompile"), std::string::npos) << run.result.err;
  EXPECT_TRUE(run.screen.bytes.empty());
}

TEST(PascalUnits, BadSettingsEndTheProgramBeforeItRuns) {
  PC_SKIP_WITHOUT_PASCAL();
  TempDir dir;
  std::string exe = build(dir, "program_ends.pas");
  ASSERT_FALSE(exe.empty());
  pc::testing::RunOptions options;
  options.working_dir = dir.path();
  options.env = pc::testing::pascal_program_environment();
  options.env.insert({{"PC_FRONTEND", "headless"}, {"PC_ADAPTER", "hercules"}});
  auto run = pc::testing::run_binary(exe, options);
  EXPECT_EQ(run.exit_status, pc::run_status::kBadSettings);
  EXPECT_NE(run.err.find("PC_ADAPTER"), std::string::npos) << run.err;
  EXPECT_EQ(read_file(dir.file("ends.txt")), "");
}

}  // namespace
