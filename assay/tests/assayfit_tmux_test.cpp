// assayfit on a real terminal, typed at as a person would: a private tmux
// server, keys sent one by one. Skips itself where tmux is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/testing/run_program_for_test.h"

namespace assay {
namespace {

using pc::testing::shell_output;

class AssayfitPane : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp at once with socket_ still empty, which tells TearDown that there is no
    // server to stop.
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    program_ = pc::testing::program_path("assayfit");
    if (!std::filesystem::exists(program_)) GTEST_SKIP() << "assayfit is not built";
    // The process id keeps test processes that run at the same time on separate servers.
    socket_ = "assayfit_test_" + std::to_string(getpid());
    // The backslash keeps the outer shell from expanding $? too early, so the inner one prints the
    // program's own status. The sleep holds the pane open until that line has been read.
    std::string script = "cd " + dir_.path() + " && " + program_ + "; echo rc=\\$?; sleep 30";
    shell_output(tmux("-f /dev/null new-session -d -x 90 -y 30 \"sh -c '" + script + "'\""));
  }
  void TearDown() override {
    if (!socket_.empty()) shell_output(tmux("kill-server") + " 2>/dev/null");
  }

  std::string tmux(const std::string& args) const { return "tmux -L " + socket_ + " " + args; }
  std::string screen() const { return shell_output(tmux("capture-pane -p")); }
  // Up to 30 s: a machine running the suite under the sanitizers on two
  // cores can take seconds for a screen; a passing step takes milliseconds.
  bool wait_for(const std::string& text) const {
    for (int i = 0; i < 600; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Keys as tmux names them ("Enter", "BSpace") or literal text.
  void keys(const std::string& names) const { shell_output(tmux("send-keys " + names)); }

  std::string program_;
  pc::testing::TempDir dir_;
  std::string socket_;
};

TEST_F(AssayfitPane, EnterPointsWithACorrectionFitThemAndLeave) {
  ASSERT_TRUE(wait_for("press any key to continue")) << screen();
  keys("Enter");
  ASSERT_TRUE(wait_for("please make your selection")) << screen();
  keys("7 Enter");
  ASSERT_TRUE(wait_for("enter the number of data points")) << screen();
  keys("2 Enter c Enter");
  ASSERT_TRUE(wait_for("X = ?")) << screen();
  // A typing mistake taken back with Backspace before Enter.
  keys("1 Enter 3 Enter 2 Enter 8 BSpace 5 Enter");
  ASSERT_TRUE(wait_for("please make your selection")) << screen();
  keys("1 Enter");
  // The points are (1, 3) and (2, 5), so the line is y = 2x + 1.
  ASSERT_TRUE(wait_for("SLOPE         =  2.000")) << screen();
  EXPECT_NE(screen().find("Y - INTERCEPT =  1.000"), std::string::npos) << screen();
  keys("Enter");
  ASSERT_TRUE(wait_for("please make your selection")) << screen();
  // Two keys that together make option 12, which ends the program.
  keys("1 2 Enter");
  ASSERT_TRUE(wait_for("rc=0")) << screen();
  EXPECT_EQ(dir_.read("ASSAY.TXT"),
            "2\r\n 1.0000000000E+00\r\n 3.0000000000E+00\r\n 2.0000000000E+00\r\n 5.0000000000E+00\r\n");
}

}  // namespace
}  // namespace assay
