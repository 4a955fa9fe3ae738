#include <gtest/gtest.h>

#include <regex>

#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace kbdemos {
namespace {

using pc::testing::program_path;
using pc::testing::run_binary;
using pc::testing::RunOptions;

// One headless run of a demonstration with standard output redirected to a file.
struct DemoResult {
  int status = -1;
  std::string out;
  std::vector<std::string> rows;  // the 25 screen rows at the end, trailing blanks cut
  std::string err;
};

DemoResult RunDemo(const std::string& program, const std::string& keys,
                   const std::vector<std::string>& args = {}) {
  RunOptions options;
  options.args = args;
  options.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", keys}};
  options.screen_file = "screen.txt";
  auto result = run_binary(program_path(program), options);
  return DemoResult{result.exit_status, result.out, pc::testing::screen_text_rows(result.screen), result.err};
}

// Rows from `first` (1-based) up to the first empty one.
std::vector<std::string> LinesFrom(const DemoResult& run, int first) {
  std::vector<std::string> lines;
  for (size_t i = first - 1; i < run.rows.size() && !run.rows[i].empty(); ++i) lines.push_back(run.rows[i]);
  return lines;
}

// Alt held down around one keypad key, in raw scan codes.
std::string AltKeypad(const std::string& scan) {
  return "<Make:38><Make:" + scan + "><Break:" + scan + "><Break:38>";
}

using Lines = std::vector<std::string>;

TEST(MoreKeys, ScreenTypingAndEsc) {
  DemoResult run = RunDemo("morekeys", "abc<BS><Enter>de<Esc>");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(LinesFrom(run, 1), (Lines{"KEYBOARD INTERRUPT DEMO \"More Keys\"", std::string(35, '=')}));
  EXPECT_EQ(LinesFrom(run, 4),
            (Lines{"Press various keys and combinations.  The <Alt> plus keypad combinations",
                   "now work as printed in the appendix of the manual.  ALSO, the <Alt>+number",
                   "combinations are still available -- you must press <Alt><LeftShift>+number.",
                   "Hit <Esc> to end demo."}));
  EXPECT_EQ(LinesFrom(run, 9), (Lines{"ab", "de"}));
}

TEST(MoreKeys, AltWithEachKeypadKeyWritesItsNameWhateverNumLockSays) {
  const Lines names = {"<Alt><Home>",   "<Alt><Up>",    "<Alt><PgUp>",     "<Alt><GreyMinus>", "<Alt><Left>",
                       "<Alt><Center>", "<Alt><Right>", "<Alt><GreyPlus>", "<Alt><End>",       "<Alt><Down>",
                       "<Alt><PgDn>",   "<Alt><Ins>",   "<Alt><Del>"};
  const char* scans[] = {"47", "48", "49", "4A", "4B", "4C", "4D", "4E", "4F", "50", "51", "52", "53"};
  for (const char* num_lock : {"", "<NumLock>"}) {
    PC_CASE(num_lock);
    std::string keys = num_lock;
    for (const char* scan : scans) keys += AltKeypad(scan);
    DemoResult run = RunDemo("morekeys", keys + "<Esc>");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(LinesFrom(run, 9), names);
  }
}

TEST(MoreKeys, KeysTheHandlerLeavesToTheBios) {
  // Plain Left, F1 and Alt+letter write nothing; a name ends the typed line; a
  // second keypad key under the same Alt press is a plain Home; Alt with Left Shift
  // composes a character from its code; Ctrl+Alt+Del is a name, not a reset.
  DemoResult run =
      RunDemo("morekeys", "<Left><F1><Alt-A>x" + AltKeypad("4B") +
                              "<Make:38><Make:47><Break:47><Make:47><Break:47><Break:38>" +
                              "<Make:38><Make:2A><Make:4D><Break:4D><Make:4C><Break:4C><Break:2A><Break:38>" +
                              "<Ctrl-Alt-Del><Esc>");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(LinesFrom(run, 9), (Lines{"x<Alt><Left>", "<Alt><Home>", "A<Alt><Del>"}));
}

TEST(ShiftKeys, NamesEachShiftPressAndEndsOnCtrlBreak) {
  // Raw bytes, one per script step, as a keyboard sends them over time; a held key
  // repeats its make code about ten times a second.
  std::string keys =
      "ab<Make:2A><Wait:100><Make:2A><Wait:100><Make:2A><Break:2A>"
      "<Make:36><Make:1E><Break:1E><Break:36>"
      "<Make:E0><Make:1D><Make:E0><Break:1D>"
      "<Make:38><Break:38><Make:45><Break:45><Make:46><Break:46><Make:3A><Break:3A>"
      "<Make:1D><Make:E0><Make:46><Make:E0><Break:46><Break:1D>";
  DemoResult run = RunDemo("shiftkeys", keys);
  EXPECT_EQ(run.status, 255) << run.err;
  EXPECT_EQ(run.out, "\a\r\nUSER BREAK\r\n");
  EXPECT_EQ(LinesFrom(run, 1),
            (Lines{"   KEYBOARD INTERRUPT DEMO \"Shift Keys\"", "   " + std::string(36, '=')}));
  EXPECT_EQ(LinesFrom(run, 4),
            (Lines{"   Press the various shift keys on the keyboard.  The normal \"KeyPressed\"",
                   "   function doesn't notice these keys.  But the new \"ShiftKeyPressed\"",
                   "   notices!  Hit <Ctrl><Break> to quit.", "Left Shift", "Left Shift", "Left Shift",
                   "Right Shift", "Control Shift", "Alt Shift", "Num Lock", "Scroll Lock", "Caps Lock",
                   "Control Shift", "^C"}));
}

// A person's Ctrl goes down before the Break key: the program names it first.
TEST(ShiftKeys, AScriptedCtrlBreakIsStruckKeyByKey) {
  DemoResult run = RunDemo("shiftkeys", "x<Ctrl-Break>");
  EXPECT_EQ(run.status, 255) << run.err;
  EXPECT_EQ(run.out, "\a\r\nUSER BREAK\r\n");
  EXPECT_EQ(LinesFrom(run, 7), (Lines{"Control Shift", "^C"}));
}

TEST(ShiftKeys, CtrlAltDelResetsTheMachine) {
  DemoResult run = RunDemo("shiftkeys", "<Ctrl-Alt-Del>");
  EXPECT_EQ(run.status, 123) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(NoReboot, EchoesLinesWithoutDelAndEndsOnAnEmptyLine) {
  std::string hundred;
  for (int i = 0; i < 10; ++i) hundred += "1234567890";
  DemoResult run =
      RunDemo("noreboot", hundred + "<Enter>ab<Del>c<Enter><Ctrl-Alt-Del>de<KP.>f<Enter><Enter>");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(LinesFrom(run, 1),
            (Lines{"KEYBOARD INTERRUPT DEMO \"REBOOT PROHIBITED\"", std::string(43, '=')}));
  EXPECT_EQ(LinesFrom(run, 4), (Lines{"IF SideKick is not loaded, you cannot reboot from within",
                                      "this program.  Try it!  You can enter text, but you cannot",
                                      "reboot.  Enter a blank line to quit."}));
  // The typed line wraps; its echo of 80 characters fills a row, and the line end
  // after it leaves an empty one.
  EXPECT_EQ(LinesFrom(run, 8), (Lines{hundred.substr(0, 80), hundred.substr(80), hundred.substr(0, 80)}));
  EXPECT_EQ(LinesFrom(run, 12), (Lines{"abc", "abc", "def", "def"}));
}

TEST(Trap, RunTimeErrorReportFollowedByTheRunTimesOwnMessage) {
  DemoResult run = RunDemo("kbdemos_trap_probe", "", {"divide"});
  EXPECT_EQ(run.status, 200) << run.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      run.out, m,
      std::regex("\a\r\nCritical Error # 00C8\r\nAT PROGRAM LOCATION ([0-9A-F]{4}:[0-9A-F]{4})"
                 "\r\nRuntime error 200 at ([0-9A-F]{4}:[0-9A-F]{4})\\.\r\n")))
      << run.out;
  EXPECT_EQ(m[1], m[2]);
}

// 143 too: only a closed window is left unreported, not the program's own Halt(143).
TEST(Trap, AProgramStoppingWithItsOwnCodeIsReportedWithoutALocation) {
  for (const auto& [code, hex] : {std::pair{"7", "0007"}, std::pair{"143", "008F"}}) {
    PC_CASE(code);
    DemoResult run = RunDemo("kbdemos_trap_probe", "", {"halt", code});
    EXPECT_EQ(run.status, std::stoi(code)) << run.err;
    EXPECT_EQ(run.out,
              std::string("\a\r\nCritical Error # ") + hex + "\r\nAT PROGRAM LOCATION 0000:0000\r\n");
  }
}

}  // namespace
}  // namespace kbdemos
