#pragma once
// A private X display for the tests of real windows and real X terminals:
// Xvfb started on a display number it picks itself, xdotool to type (real X
// key events: press, hold, release), ImageMagick's import for screenshots.
// Tests skip, saying why, where it cannot start (XDisplay::start gives the
// reason).
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/frontend/png/picture.h"

namespace pc::testing {

class XDisplay {
 public:
  // A fresh Xvfb of `width` by `height` pixels; nullptr with `why_not` set
  // when Xvfb, xdotool or import is missing or the server does not start.
  [[nodiscard]] static std::unique_ptr<XDisplay> start(std::string& why_not, int width = 1280,
                                                       int height = 1024);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // ":N", for the DISPLAY of the programs under test.
  const std::string& name() const { return name_; }
  // The X server's process (its CPU time is part of what a window costs).
  pid_t server_pid() const { return server_; }

  // Runs xdotool with `args` (words as a shell reads them) on this display;
  // what it printed.
  std::string xdotool(const std::string& args) const;

  // The id of the mapped window titled exactly `title`, waiting up to `limit`
  // for it to appear; "" when none did.
  std::string wait_for_window(const std::string& title, std::chrono::milliseconds limit) const;
  // Gives the window the keyboard, and waits until it has it.
  void focus(const std::string& window) const;
  // The window's contents as the X server has them; empty when it is gone.
  Picture screenshot(const std::string& window) const;
  // Asks the window to close as a window manager's close button does
  // (WM_DELETE_WINDOW); false when the message could not be sent.
  bool request_close(const std::string& window) const;

 private:
  XDisplay(pid_t server, std::string name) : server_(server), name_(std::move(name)) {}
  pid_t server_;
  std::string name_;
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
