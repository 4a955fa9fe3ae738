#pragma once
// Real terminal emulators and real windows in tests: a private X server (Xvfb),
// an xterm or kitty window on it running a command, real key events through
// XTEST (xdotool: press, hold and release), screenshots of a window
// (ImageMagick's import), a window manager's close request, and the least of a
// window manager where a test needs one. Tests skip, saying why, where these
// cannot start.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/frontend/png/picture.h"

namespace pc::testing {

// An X server of its own on a free display number, stopped by the destructor.
class XDisplay {
 public:
  // nullptr with `why` set when Xvfb is not installed or does not start.
  [[nodiscard]] static std::unique_ptr<XDisplay> start(std::string& why);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  const std::string& name() const { return name_; }  // ":7"

  // Runs an X client (xdotool, import, ...) on this display, never through a
  // shell; false when it cannot run or fails. Its standard output into `out`.
  bool run(const std::vector<std::string>& argv, std::string* out = nullptr) const;
  // xdotool with `words` (split at spaces: "keydown Shift_L keyup Shift_L");
  // what it printed.
  std::string xdotool(const std::string& words) const;

  // The X server's process (its CPU time is part of what a window costs).
  pid_t server_pid() const { return pid_; }

  // The id of the window titled exactly `title` once it is on the screen,
  // waiting up to `limit`; "" when none came.
  std::string wait_for_window(const std::string& title, std::chrono::milliseconds limit) const;
  // Gives the window the keyboard (without a window manager nobody else does).
  void focus(const std::string& window) const;
  // The window's contents as the X server has them; empty when it is gone.
  Picture screenshot(const std::string& window) const;
  // Asks the window to close as a window manager's close button does
  // (WM_DELETE_WINDOW); false when the message could not be sent.
  bool request_close(const std::string& window) const;

 private:
  XDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}
  pid_t pid_;
  std::string name_;
};

enum class TerminalKind { xterm, kitty };
const char* terminal_name(TerminalKind kind);

// A terminal emulator's window on an XDisplay, running one command line with
// /bin/sh; the terminal is ended by the destructor. xterm uses the Xft font
// DejaVu Sans Mono at 11 points; kitty the same font and Mesa's software
// renderer.
class TerminalWindow {
 public:
  struct Options {
    TerminalKind kind = TerminalKind::xterm;
    std::string command;                     // for /bin/sh -c
    std::map<std::string, std::string> env;  // added to PATH, HOME, LANG and DISPLAY
    std::vector<std::string> args;           // the terminal's own options ("-ti", "vt340")
    int cols = 80;
    int rows = 25;
  };
  // The terminal's program is on the PATH.
  static bool installed(TerminalKind kind);
  // Starts the terminal and waits (generously) for its window, which then has
  // the keyboard focus; nullptr with `why` set when it does not come.
  [[nodiscard]] static std::unique_ptr<TerminalWindow> start(const XDisplay& display, const Options& options,
                                                             std::string& why);
  ~TerminalWindow();
  TerminalWindow(const TerminalWindow&) = delete;
  TerminalWindow& operator=(const TerminalWindow&) = delete;

  // Real key events, in xdotool's key names ("x", "Return", "alt+KP_Left",
  // "ctrl+c", "Shift_L"): key() presses and releases each of them in turn,
  // key_down() and key_up() only press or only release.
  bool key(const std::string& names) const;
  bool key_down(const std::string& names) const;
  bool key_up(const std::string& names) const;
  // A PNG of the window as it is on the screen now.
  bool screenshot(const std::string& png_path) const;
  // The window's title as the terminal has it now (programs inside may set it).
  std::string title() const;

 private:
  TerminalWindow(const XDisplay& display, pid_t pid, std::string window)
      : display_(display), pid_(pid), window_(std::move(window)) {}
  bool xdotool(const std::string& action, const std::string& names) const;

  const XDisplay& display_;
  pid_t pid_;
  std::string window_;  // the X window id, as xdotool gives it
};

// The least of a window manager, for the tests that need one (Xvfb has none):
// windows are mapped and configured as they ask, and a request for full
// screen (_NET_WM_STATE_FULLSCREEN, as SDL and terminals send it) makes the
// window as large as the screen and gives its old place back when taken back.
class TestWindowManager {
 public:
  // nullptr when it cannot take the display (another manager has it, or this
  // build has no Xlib).
  [[nodiscard]] static std::unique_ptr<TestWindowManager> start(const XDisplay& display);
  ~TestWindowManager();
  TestWindowManager(const TestWindowManager&) = delete;
  TestWindowManager& operator=(const TestWindowManager&) = delete;

 private:
  TestWindowManager() = default;
  void run();
  void* display_ = nullptr;  // the manager's own connection (Display*)
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace pc::testing
