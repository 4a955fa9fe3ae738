#pragma once
// What the tests of programs in real terminal emulators share: a private X
// display, a terminal window of the test's kind, the folder the program works
// in, and polling the window's screenshots and the files its shell writes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "platform/testing/png_reading.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/x_display.h"

namespace e2e {

class RealTerminalTest : public ::testing::TestWithParam<pc::testing::TerminalKind> {
 protected:
  using Clock = std::chrono::steady_clock;
  // Generous: kitty's software renderer on a loaded machine draws slowly.
  static constexpr auto kLimit = std::chrono::seconds(30);

  // Skips, saying why, when the terminal is not installed or the X server
  // does not start.
  void SetUp() override {
    using pc::testing::TerminalWindow;
    if (!TerminalWindow::installed(GetParam())) {
      GTEST_SKIP() << terminal_name(GetParam()) << " is not installed (scripts/install-deps.sh installs it)";
    }
    std::string why;
    display_ = pc::testing::XDisplay::start(why);
    if (!display_) GTEST_SKIP() << why;
  }

  // A terminal window of the test's kind running `options.command`; false
  // (and the test failed) when it does not open.
  bool open_window(pc::testing::TerminalWindow::Options options) {
    options.kind = GetParam();
    std::string why;
    window_ = pc::testing::TerminalWindow::start(*display_, options, why);
    if (!window_) ADD_FAILURE() << why;
    return window_ != nullptr;
  }

  // Screenshots until `done` says the window shows what it should (an empty
  // complaint); the last complaint, and that screenshot kept in the working
  // directory under `kept_prefix` for a look, when it never does.
  template <typename Check>
  std::string poll_screenshots(const std::string& kept_prefix, const std::string& name, Check done) {
    namespace fs = std::filesystem;
    std::string complaint = "no screenshot";
    std::string shot = (dir_ / "shot.png").string();
    auto deadline = Clock::now() + kLimit;
    while (Clock::now() < deadline) {
      if (window_->screenshot(shot)) {
        complaint = done(pc::testing::read_png(shot));
        if (complaint.empty()) return {};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::string kept = kept_prefix + terminal_name(GetParam()) + "-" + name;
    fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
    return complaint + " (the screenshot is " + (fs::current_path() / kept).string() + ")";
  }

  // Waits for a file the shell around the program writes, of `size` bytes or more.
  bool wait_for_file(const std::string& name, size_t size = 1) {
    namespace fs = std::filesystem;
    auto deadline = Clock::now() + kLimit;
    while (Clock::now() < deadline) {
      std::error_code error;
      if (fs::exists(dir_ / name) && fs::file_size(dir_ / name, error) >= size) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  pc::testing::TempDir dir_;
  std::unique_ptr<pc::testing::XDisplay> display_;
  std::unique_ptr<pc::testing::TerminalWindow> window_;
};

// ctest names the cases by their terminal.
inline std::string kind_name(const ::testing::TestParamInfo<pc::testing::TerminalKind>& info) {
  return pc::testing::terminal_name(info.param);
}

}  // namespace e2e

namespace pc::testing {
inline void PrintTo(TerminalKind kind, std::ostream* os) { *os << terminal_name(kind); }
}  // namespace pc::testing
