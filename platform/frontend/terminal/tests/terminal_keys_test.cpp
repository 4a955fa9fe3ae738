// Keys on a pseudo-terminal. Pasted, fast-typed and scripted text: the probe
// writes every line it reads to standard output, so a key lost or out of order
// shows there; far more arrives at once than the BIOS's 15-key buffer holds.
// And Ctrl-C, which must reach a program that never looks for keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/pty_program.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

namespace {

using pc::testing::PtyProgram;
using pc::testing::shown;

// What a terminal without the kitty protocol answers to the start-up questions.
const std::string kDeviceAttributes = "\x1b[?62;22c";

// Twelve lines of 100 characters: every printable ASCII character, with Shift
// and without, and a character typed by Alt and its code on the keypad.
std::vector<std::string> sample_lines() {
  std::vector<std::string> lines;
  for (int n = 0; n < 12; ++n) {
    std::string line = "Line " + std::to_string(n) + " \xc3\xa9 ";
    for (int i = 0; line.size() < 101; ++i) line += static_cast<char>(0x21 + (n * 7 + i) % 94);
    lines.push_back(line);
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string s;
  for (const std::string& line : lines) s += line + end;
  return s;
}

// The lines as a key script: '<' spelt <lt>, the é by its code.
std::string as_script(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) {
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '<') {
        s += "<lt>";
      } else if (line.compare(i, 2, "\xc3\xa9") == 0) {
        s += "<#130>";
        ++i;
      } else {
        s += line[i];
      }
    }
    s += "<Enter>";
  }
  return s;
}

TEST(TerminalKeys, EveryKeyOfABurstAPasteOrAScriptArrives) {
  const std::vector<std::string> lines = sample_lines();
  const std::string big(70'000, 'x');
  struct Case {
    const char* what;
    std::string keys;    // PC_KEYS
    std::string typed;   // then typed at the terminal
    std::string echoed;  // the lines the probe must read
    bool bell;           // the terminal's bell rings
  };
  const Case cases[] = {
      {"bracketed paste, LF line ends", "", "\x1b[200~" + joined(lines, "\n") + "\x1b[201~\r",
       joined(lines, "\r\n"), false},
      {"a burst of keys", "", joined(lines, "\r") + "\r", joined(lines, "\r\n"), false},
      {"key script", as_script(lines) + "<Enter>", "", joined(lines, "\r\n"), false},
      {"paste over 64 KiB refused", "", "\x1b[200~" + big + "\x1b[201~after\r\r", "after\r\n", true},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what);
    pc::testing::TempDir dir;
    PtyProgram::Options options;
    options.args = {"echo"};
    options.stdout_file = dir.file("out");
    options.env["PC_KEYS"] = c.keys;
    PtyProgram probe(pc::testing::program_path("platform_probe"), options);
    ASSERT_TRUE(probe.read_until("\x1b[c")) << shown(probe.seen());
    probe.type(kDeviceAttributes);
    // A script may have typed everything before a frame shows the prompt.
    if (!c.typed.empty()) {
      ASSERT_TRUE(probe.read_until("Type lines")) << shown(probe.seen());
    }
    size_t before_typing = probe.seen().size();
    probe.type(c.typed);
    EXPECT_EQ(probe.wait(), 0);
    EXPECT_EQ(pc::testing::read_file(dir.file("out")), "probe started\r\n" + c.echoed);
    EXPECT_EQ(probe.seen().find('\a', before_typing) != std::string::npos, c.bell);
  }
}

// A paste whose end mark never comes is typed as far as it came once the line
// has been quiet for half a second; the keys after it, Ctrl-C among them, are
// keys again.
TEST(TerminalKeys, AnUnendedPasteEndsAfterHalfASecondOfQuiet) {
  pc::testing::TempDir dir;
  PtyProgram::Options options;
  options.args = {"echo"};
  options.stdout_file = dir.file("out");
  PtyProgram probe(pc::testing::program_path("platform_probe"), options);
  ASSERT_TRUE(probe.read_until("\x1b[c")) << shown(probe.seen());
  probe.type(kDeviceAttributes);
  ASSERT_TRUE(probe.read_until("Type lines")) << shown(probe.seen());
  probe.type("\x1b[200~pasted\x1b[20");
  // The pasted text shows once the paste has ended; a key typed within the
  // half second would still belong to it.
  ASSERT_TRUE(probe.read_until("pasted", std::chrono::seconds(5))) << shown(probe.seen());
  probe.type("\r\x03");
  EXPECT_EQ(probe.wait(), 255);
  EXPECT_EQ(pc::testing::read_file(dir.file("out")), "probe started\r\npasted\r\n");
}

// The probe writes without end and never reads a key; the console's next
// write sees the break and ends it as Ctrl-Break does.
TEST(TerminalKeys, CtrlCReachesAProgramThatNeverLooksForKeys) {
  PtyProgram::Options options;
  options.args = {"busy"};
  PtyProgram probe(pc::testing::program_path("platform_probe"), options);
  ASSERT_TRUE(probe.read_until("\x1b[c")) << shown(probe.seen());
  probe.type(kDeviceAttributes);
  ASSERT_TRUE(probe.read_until("...")) << shown(probe.seen());
  probe.type("\x03");
  EXPECT_EQ(probe.wait(), 255);
}

}  // namespace
