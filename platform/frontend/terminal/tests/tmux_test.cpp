// The real program on a real terminal: squaredemo in a tmux pane, ended by a
// key, by SIGTERM and by Ctrl-C; the platform's probe program for the ends that
// must be reported. Skips itself where tmux is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/run_program_for_test.h"

namespace {

namespace fs = std::filesystem;

using pc::testing::shell_output;

// One private tmux server per test, so nothing of the user's tmux is touched.
class TmuxPane : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    program_ = pc::testing::program_path("squaredemo");
    if (!fs::exists(program_)) GTEST_SKIP() << "squaredemo is not built";
    probe_ = pc::testing::program_path("platform_probe");
    socket_ = "pc_terminal_test_" + std::to_string(getpid());
  }
  void TearDown() override {
    if (!socket_.empty()) shell_output(tmux("kill-server") + " 2>/dev/null");
  }

  std::string tmux(const std::string& args) const { return "tmux -L " + socket_ + " " + args; }

  // The pane runs: stty -a > before; squaredemo; echo rc=$?; stty -a > after.
  // `command` replaces squaredemo (words without quotes); its standard error
  // goes to the file err.
  void start(const std::string& command = {}) {
    std::string d = dir_.path();
    std::string run = command.empty() ? program_.string() : command;
    std::string script =
        "cd " + d + " && stty -a > before; " + run + " 2> err; echo rc=\\$?; stty -a > after; sleep 30";
    shell_output(tmux("-f /dev/null new-session -d -x 100 -y 30 \"sh -c '" + script + "'\""));
  }
  std::string screen() const { return shell_output(tmux("capture-pane -p")); }
  // Waits (up to a generous limit) for the pane to show `text`.
  // Up to 30 s: a machine running the suite under the sanitizers on two
  // cores can take seconds for a screen; a passing step takes milliseconds.
  bool wait_for(const std::string& text) const {
    for (int i = 0; i < 600; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void expect_terminal_restored(const std::string& rc,
                                std::vector<std::string> shown = {"The square of 4 is 16",
                                                                  "Press any key to continue."}) {
    ASSERT_TRUE(wait_for(rc)) << screen();
    std::string s = screen();
    // The picture stays above what the shell writes next.
    for (const std::string& text : shown) EXPECT_LT(s.find(text), s.find(rc)) << s;
    for (int i = 0; i < 600 && !fs::exists(dir_ / "after"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(pc::testing::read_file(dir_ / "before"), pc::testing::read_file(dir_ / "after"))
        << "stty settings differ";
  }

  fs::path program_;
  fs::path probe_;
  pc::testing::TempDir dir_;
  std::string socket_;
};

TEST_F(TmuxPane, KeyEndsTheProgramAndThePromptFollows) {
  start();
  ASSERT_TRUE(wait_for("Press any key to continue.")) << screen();
  shell_output(tmux("send-keys x"));
  expect_terminal_restored("rc=0");
}

// tmux takes an APC string (the kitty graphics query among the start-up
// questions) for its pane's title, which its status line shows: the title is
// what it was while the program runs and after it.
TEST_F(TmuxPane, TheQuestionsLeaveThePaneTitleAsItWas) {
  start();
  ASSERT_TRUE(wait_for("Press any key to continue.")) << screen();
  std::string host = shell_output(tmux("display -p '#{host}'"));
  EXPECT_EQ(shell_output(tmux("display -p '#{pane_title}'")), host);
  shell_output(tmux("send-keys x"));
  expect_terminal_restored("rc=0");
  EXPECT_EQ(shell_output(tmux("display -p '#{pane_title}'")), host);
}

// A program that watches the keyboard itself cannot see the modifier keys
// alone where the terminal does not report them (tmux): the pane's title says
// so while it runs, and a line below its picture at the end; its own screen
// is as it draws it.
TEST_F(TmuxPane, LoneModifiersNotReportedAreToldOutsideTheProgramsScreen) {
  start(pc::testing::program_path("shiftkeys"));
  ASSERT_TRUE(wait_for("Hit <Ctrl><Break> to quit.")) << screen();
  std::string title;
  for (int i = 0; i < 600 && title.find("alone") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    title = shell_output(tmux("display -p '#{pane_title}'"));
  }
  EXPECT_EQ(title,
            "Shift, Ctrl and Alt pressed alone do not reach the PC in this terminal (they do in kitty or "
            "PC_FRONTEND=sdl)\n");
  std::string host = shell_output(tmux("display -p '#{host}'"));
  shell_output(tmux("send-keys C-c"));
  expect_terminal_restored("rc=255", {"Hit <Ctrl><Break> to quit.", "USER BREAK",
                                      "This terminal does not report Shift, Ctrl or Alt pressed alone"});
  EXPECT_EQ(shell_output(tmux("display -p '#{pane_title}'")), host);
  EXPECT_EQ(pc::testing::read_file(dir_ / "err"), "");
}

TEST_F(TmuxPane, SigtermRestoresTheTerminal) {
  start();
  ASSERT_TRUE(wait_for("Press any key to continue.")) << screen();
  shell_output("pkill -TERM -P $(" + tmux("list-panes -F '#{pane_pid}'") + ") -x squaredemo");
  expect_terminal_restored("rc=143");
}

TEST_F(TmuxPane, CtrlCIsCtrlBreakNotAnInterrupt) {
  start();
  ASSERT_TRUE(wait_for("Press any key to continue.")) << screen();
  shell_output(tmux("send-keys C-c"));
  // The program sees a key (Ctrl-Break), not SIGINT: it ends through its own
  // path, and the shell never reports an interrupt (rc=130).
  ASSERT_TRUE(wait_for("rc=")) << screen();
  EXPECT_EQ(screen().find("rc=130"), std::string::npos) << screen();
  expect_terminal_restored("rc=");
}

// The end-of-run errors of a terminal run reach standard error as they do
// headless, once the terminal is given back.
TEST_F(TmuxPane, ASnapshotThatCannotBeWrittenIsReportedInATerminalToo) {
  start("PC_KEYS=\\<Snap:/nonexistent/x.txt\\>x " + probe_.string());
  expect_terminal_restored("rc=0", {"Press a key to end the probe."});
  EXPECT_EQ(pc::testing::read_file(dir_ / "err"),
            "platform_probe: <Snap>: cannot write /nonexistent/x.txt: No such file or directory\n");
}

// tmux pastes a buffer as one burst of keys, or with -p as a bracketed paste;
// either way every character reaches the program, far more than the BIOS
// buffer holds at once.
TEST_F(TmuxPane, APastedBufferArrivesWhole) {
  const std::string line = "Pasted line: the quick brown fox jumps over the lazy dog";
  start(probe_.string() + " echo > out");
  ASSERT_TRUE(wait_for("Type lines")) << screen();
  shell_output(tmux("set-buffer '" + line + "'"));
  shell_output(tmux("paste-buffer"));
  shell_output(tmux("send-keys Enter"));
  shell_output(tmux("paste-buffer -p"));
  shell_output(tmux("send-keys Enter Enter"));
  expect_terminal_restored("rc=0", {});
  EXPECT_EQ(pc::testing::read_file(dir_ / "out"), "probe started\r\n" + line + "\r\n" + line + "\r\n");
}

TEST_F(TmuxPane, AnExceptionEscapingTheProgramRestoresTheTerminal) {
  start(probe_.string() + " throw");
  ASSERT_TRUE(wait_for("Press a key to end the probe.")) << screen();
  shell_output(tmux("send-keys x"));
  expect_terminal_restored("rc=125", {"Press a key to end the probe."});
  EXPECT_EQ(pc::testing::read_file(dir_ / "err"),
            "platform_probe: internal error: std::out_of_range: probe\n");
}

}  // namespace
