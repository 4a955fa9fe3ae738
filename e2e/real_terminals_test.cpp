// The programs in real terminal emulators, xterm and kitty, on a private X
// display: typed on with real key events (press, hold, release), looked at by
// screenshots, and compared with the headless front-end's pictures of the same
// screens. Skips itself, saying why, where the X server or a terminal cannot
// start (scripts/install-deps.sh installs them).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/real_terminal_fixture.h"
#include "platform/testing/png_reading.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/screen_compare.h"
#include "platform/testing/test_files.h"
#include "platform/testing/x_display.h"

namespace {

using pc::testing::TerminalKind;
using pc::testing::TerminalWindow;

class RealTerminal : public e2e::RealTerminalTest {
 protected:
  // The pictures the headless front-end takes of `program` typed on by
  // `script`, whose <Snap:NAME.png> land in the test's folder.
  void headless_pictures(const std::string& program, const std::string& script) {
    pc::testing::RunOptions options;
    options.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", script}};
    options.working_dir = dir_.path();
    pc::testing::run_binary(pc::testing::program_path(program), options);
  }

  // Starts `program` in a terminal of the test's kind. The shell around it
  // keeps the terminal's settings before and after, the exit status, and
  // then, in raw mode, the first byte the terminal sends for a key. False when
  // the terminal does not start (the test failed).
  bool start(const std::string& program) {
    TerminalWindow::Options options;
    options.command = shell_line(program);
    return open_window(options);
  }
  std::string shell_line(const std::string& program) const {
    // xterm does not pass COLORTERM on; the shell sets it for the program.
    return "cd " + dir_.path() + " && stty -a > before; COLORTERM=truecolor " +
           pc::testing::program_path(program) +
           " 2> err; echo $? > status.new; mv status.new status; stty -a > after; "
           "stty raw -echo; echo > ready; head -c 1 > typed; stty sane; sleep 600";
  }
  std::string tmux_socket_;

  // The same in a private tmux server inside the terminal (its status line
  // off, so that the pane is the window's 80x25): the shell line of start()
  // as the pane's command.
  bool start_in_tmux(const std::string& program) {
    tmux_socket_ = "pc_e2e_" + std::to_string(getpid());
    pc::testing::write_file(dir_.file("tmux.conf"), "set -g status off\n");
    pc::testing::write_file(dir_.file("run.sh"), shell_line(program));
    TerminalWindow::Options options;
    options.command = "tmux -L " + tmux_socket_ + " -f " + dir_.file("tmux.conf") + " new-session 'sh " +
                      dir_.file("run.sh") + "'";
    return open_window(options);
  }
  void TearDown() override {
    if (!tmux_socket_.empty())
      pc::testing::shell_output("tmux -L " + tmux_socket_ + " kill-server 2>/dev/null");
  }
  // The pane's text, as tmux holds it.
  std::string pane_text() const {
    return pc::testing::shell_output("tmux -L " + tmux_socket_ + " capture-pane -p");
  }
  bool pane_shows(const std::string& text) const {
    for (int i = 0; i < 300; ++i) {
      if (pane_text().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Screenshots until the window shows the headless picture `name`, but for
  // the cell of the cursor (which each terminal draws its own way); the
  // differences of the last one when it never does (and that screenshot kept
  // in the working directory for a look).
  std::vector<std::string> shows(const std::string& name, std::pair<int, int> cursor) {
    pc::testing::ScreenCompareOptions compare;
    compare.skip = {cursor};
    pc::Picture want = pc::testing::read_png((dir_ / name).string());
    std::vector<std::string> differences;
    std::string complaint = poll_screenshots("", name, [&](const pc::Picture& shot) {
      differences = pc::testing::screen_differences(want, shot, compare);
      return differences.empty() ? std::string() : differences.front();
    });
    if (complaint.empty()) return {};
    differences.insert(differences.begin(), complaint);
    return differences;
  }

  // The program has ended with `status` and left the terminal as it found it:
  // the same settings, and keys sent plainly again (no kitty flags, no
  // modifyOtherKeys: Ctrl-A is the byte 01).
  void expect_ended_and_restored(int status) {
    ASSERT_TRUE(wait_for_file("status")) << "the program did not end";
    EXPECT_EQ(pc::testing::read_file(dir_.file("status")), std::to_string(status) + "\n");
    EXPECT_EQ(pc::testing::read_file(dir_.file("err")), "");
    ASSERT_TRUE(wait_for_file("ready"));
    EXPECT_EQ(pc::testing::read_file(dir_.file("before")), pc::testing::read_file(dir_.file("after")))
        << "stty settings differ";
    window_->key("ctrl+a");
    ASSERT_TRUE(wait_for_file("typed"));
    EXPECT_EQ(pc::testing::read_file(dir_.file("typed")), "\x01");
  }
};

using e2e::kind_name;

// The title's big letters of block and shade glyphs give way to the empty
// work screen without a trace; a box drawn with the arrow keys; the PC's own
// colours (brown, not dark yellow) in 24-bit colour; Alt-F10 ends it.
TEST_P(RealTerminal, TessellaTitleThenWorkScreenAndABox) {
  const std::string box =
      "<Tab><Right><Right><Right><Right><Right><Right><Down><Down><Down><Left><Left><Left><Left>"
      "<Left><Left><Up><Up><Up><F1>";
  headless_pictures("tessella", "<Snap:title.png>x<Snap:work.png>" + box + "<Snap:box.png>");
  if (!start("tessella")) return;
  EXPECT_EQ(shows("title.png", {0, 0}), std::vector<std::string>{});
  window_->key("x");
  EXPECT_EQ(shows("work.png", {4, 4}), std::vector<std::string>{});
  window_->key(
      "Tab Right Right Right Right Right Right Down Down Down Left Left Left Left Left Left Up Up Up F1");
  EXPECT_EQ(shows("box.png", {4, 4}), std::vector<std::string>{});
  window_->key("alt+F10");
  expect_ended_and_restored(0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, RealTerminal, ::testing::Values(TerminalKind::xterm, TerminalKind::kitty),
                         kind_name);

// kitty's keyboard protocol reports the shift and lock keys pressed alone;
// shiftkeys names each, and Ctrl-C (the PC's Ctrl-Break) ends it.
using RealKitty = RealTerminal;
TEST_P(RealKitty, ShiftkeysSeesShiftCapsLockAndCtrlAlone) {
  headless_pictures("shiftkeys", "<Snap:start.png><LShift><CapsLock><Ctrl><Snap:keys.png>");
  if (!start("shiftkeys")) return;
  EXPECT_EQ(shows("start.png", {6, 0}), std::vector<std::string>{});
  window_->key_down("Shift_L");
  window_->key_up("Shift_L");
  window_->key("Caps_Lock Control_L");
  EXPECT_EQ(shows("keys.png", {9, 0}), std::vector<std::string>{});
  window_->key("ctrl+c");
  expect_ended_and_restored(255);
}
INSTANTIATE_TEST_SUITE_P(Terminals, RealKitty, ::testing::Values(TerminalKind::kitty), kind_name);

// xterm has no key-up reports: Alt held with keypad 4 still reaches morekeys
// as Alt and the key, which it names; Ctrl-C ends it.
using RealXterm = RealTerminal;
TEST_P(RealXterm, MorekeysNamesAltWithKeypad4) {
  headless_pictures("morekeys", "<Snap:start.png><Alt-KP4><Snap:keys.png>");
  if (!start("morekeys")) return;
  EXPECT_EQ(shows("start.png", {8, 0}), std::vector<std::string>{});
  // Alt held down while keypad 4 (with Num Lock off) goes down and up.
  window_->key_down("Alt_L");
  window_->key("KP_Left");
  window_->key_up("Alt_L");
  EXPECT_EQ(shows("keys.png", {9, 0}), std::vector<std::string>{});
  window_->key("ctrl+c");
  expect_ended_and_restored(255);
}
// xterm's keypad minus and plus send - and + with Alt or without, unless the
// keypad is in application mode, which the front-end asks of xterm: all
// thirteen Alt+keypad keys reach morekeys and are named.
TEST_P(RealXterm, MorekeysNamesAllThirteenAltKeypadKeys) {
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"KP7", "KP_Home"},   {"KP8", "KP_Up"},    {"KP9", "KP_Prior"}, {"KP-", "KP_Subtract"},
      {"KP4", "KP_Left"},   {"KP5", "KP_Begin"}, {"KP6", "KP_Right"}, {"KP+", "KP_Add"},
      {"KP1", "KP_End"},    {"KP2", "KP_Down"},  {"KP3", "KP_Next"},  {"KP0", "KP_Insert"},
      {"KP.", "KP_Delete"},
  };
  std::string script = "<Snap:start.png>";
  for (const auto& [name, keysym] : keys) script += "<Alt-" + name + ">";
  headless_pictures("morekeys", script + "<Snap:keys.png>");
  if (!start("morekeys")) return;
  EXPECT_EQ(shows("start.png", {8, 0}), std::vector<std::string>{});
  for (const auto& [name, keysym] : keys) {
    window_->key_down("Alt_L");
    window_->key(keysym);
    window_->key_up("Alt_L");
  }
  EXPECT_EQ(shows("keys.png", {21, 0}), std::vector<std::string>{});
  window_->key("ctrl+c");
  expect_ended_and_restored(255);
}

// xterm sends nothing for Shift, Ctrl or Alt pressed alone, so shiftkeys,
// which watches the keyboard itself, cannot name them. Its screen stays as it
// draws it; the window's title says why while it runs, and is the terminal's
// own again after the end.
TEST_P(RealXterm, ShiftkeysTellsInTheTitleThatLoneModifiersAreNotReported) {
  headless_pictures("shiftkeys", "<Snap:start.png>");
  if (!start("shiftkeys")) return;
  EXPECT_EQ(shows("start.png", {6, 0}), std::vector<std::string>{});
  std::string title;
  for (int i = 0; i < 300 && title.find("alone") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    title = window_->title();
  }
  EXPECT_EQ(title,
            "Shift, Ctrl and Alt pressed alone do not reach the PC in this terminal (they do in kitty or "
            "PC_FRONTEND=sdl)");
  window_->key_down("Shift_L");
  window_->key_up("Shift_L");
  EXPECT_EQ(shows("start.png", {6, 0}), std::vector<std::string>{});
  window_->key("ctrl+c");
  expect_ended_and_restored(255);
  // The title the test gave the window.
  EXPECT_EQ(window_->title().rfind("pc-test-", 0), 0u) << window_->title();
}

// tmux inside a default xterm: xterm sets the eighth bit for Alt, and tmux
// passes Alt-H on as the character \u00E8. The front-end, told by tmux's name
// that it runs there, takes it as Alt with H: the designer's help comes, not
// an accented letter, and its commands work.
TEST_P(RealXterm, TessellaInTmuxTakesEightBitAltAsAlt) {
  headless_pictures("tessella", "x<Alt-H><Snap:help.txt>");
  std::string help = pc::testing::read_file(dir_.file("help.txt"));
  std::string first_line = help.substr(help.find("[HELP SCREEN]"), 20);
  if (!start_in_tmux("tessella")) return;
  ASSERT_TRUE(pane_shows("Press any key to start")) << pane_text();
  window_->key("x");
  ASSERT_TRUE(pane_shows("Col:")) << pane_text();
  window_->key("alt+h");
  EXPECT_TRUE(pane_shows(first_line)) << pane_text();
  window_->key("Escape");
  for (int i = 0; i < 300 && pane_text().find(first_line) != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  window_->key("alt+F10");
  ASSERT_TRUE(wait_for_file("status")) << pane_text();
  EXPECT_EQ(pc::testing::read_file(dir_.file("status")), "0\n");
  EXPECT_EQ(pc::testing::read_file(dir_.file("err")), "");
}

INSTANTIATE_TEST_SUITE_P(Terminals, RealXterm, ::testing::Values(TerminalKind::xterm), kind_name);

}  // namespace
