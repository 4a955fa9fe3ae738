// What the front-end shows on terminals it cannot fill: a dumb one gets a line
// and no escape sequences; a small one is asked to grow, shows a notice
// meanwhile and holds the keys; an 80x24 one shows a view of 24 rows and
// leaves the whole screen behind at the end. The probe on a pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/testing/pty_program.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace {

using pc::testing::PtyProgram;
using pc::testing::shown;

const std::string kDeviceAttributes = "\x1b[?62;22c";

PtyProgram::Options sized(int cols, int rows) {
  PtyProgram::Options options;
  options.cols = cols;
  options.rows = rows;
  return options;
}

TEST(TerminalScreen, ADumbTerminalGetsOneLineAndNoEscapes) {
  struct Case {
    const char* term;  // empty: not set
    const char* said;
  };
  for (Case c : {Case{"dumb", "TERM=dumb"}, Case{"", "TERM is not set"}}) {
    PC_CASE(c.term);
    PtyProgram::Options options;
    options.env["TERM"] = c.term;
    PtyProgram probe(pc::testing::program_path("platform_probe"), options);
    EXPECT_EQ(probe.wait(), 2);
    EXPECT_EQ(probe.seen(),
              std::string("platform_probe: this terminal (") + c.said +
                  ") cannot show the PC screen; PC_FRONTEND=headless runs without one, keys from "
                  "PC_KEYS and the screen into PC_SCREEN_OUT\r\n");
  }
}

TEST(TerminalScreen, ASmallTerminalIsAskedToGrowAndHoldsTheKeysUntilItDoes) {
  PtyProgram probe(pc::testing::program_path("platform_probe"), sized(60, 20));
  ASSERT_TRUE(probe.read_until("\x1b[c")) << shown(probe.seen());
  EXPECT_NE(probe.seen().find("\x1b[8;25;80t"), std::string::npos) << shown(probe.seen());
  probe.type(kDeviceAttributes);
  ASSERT_TRUE(probe.read_until("Make it larger")) << shown(probe.seen());
  probe.type("x");
  // The key waits while nothing of the screen can be seen...
  EXPECT_EQ(probe.wait(std::chrono::milliseconds(300)), -1) << "the key went through unseen";
  // ...and reaches the program once the terminal has grown and shows it.
  size_t grown = probe.seen().size();
  probe.resize(80, 25);
  EXPECT_EQ(probe.wait(), 0);
  EXPECT_NE(probe.seen().find("Press a key to end the probe.", grown), std::string::npos)
      << shown(probe.seen());
}

TEST(TerminalScreen, An80x24TerminalShowsAViewAndLeavesTheWholeScreen) {
  PtyProgram probe(pc::testing::program_path("platform_probe"), sized(80, 24));
  ASSERT_TRUE(probe.read_until("\x1b[c")) << shown(probe.seen());
  EXPECT_NE(probe.seen().find("\x1b[8;25;80t"), std::string::npos) << shown(probe.seen());
  probe.type(kDeviceAttributes);
  ASSERT_TRUE(probe.read_until("Press a key to end the probe.")) << shown(probe.seen());
  EXPECT_EQ(probe.seen().find("Make it larger"), std::string::npos) << "no notice";
  ASSERT_TRUE(probe.read_until("\xe2\x96\xbc")) << "no mark of the hidden row: " << shown(probe.seen());
  size_t typed = probe.seen().size();
  probe.type("x");
  EXPECT_EQ(probe.wait(), 0);
  // The last picture: the screen's rows from the top line, written over the
  // view, the rest of the view (the mark) erased.
  std::string end = probe.seen().substr(typed);
  size_t last = end.find("\x1b[H");
  ASSERT_NE(last, std::string::npos) << shown(end);
  size_t text = end.find("Press a key to end the probe.", last);
  EXPECT_NE(text, std::string::npos) << shown(end);
  EXPECT_NE(end.find("\x1b[0m\x1b[J", text), std::string::npos) << shown(end);
}

}  // namespace
