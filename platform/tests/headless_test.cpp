/*
 * Checks how a key script stands in for a person at the keyboard, and how the screen is dumped to
 * files. Script items are handed over as the program waits for input, and ScriptEnd breaks off a
 * program that still waits after the last one. The dump tests need no script and work on a bare
 * Machine.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/frontend/screen_dump.h"
#include "platform/testing/machine_fixture.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::MachineFixture;

TEST(Headless, TheScriptGivesItsNextItemOnlyWhenTheProgramWaits) {
  MachineFixture f;
  f.type("ab");
  for (int i = 0; i < 50; ++i) f.machine.poll();
  EXPECT_FALSE(f.machine.keyboard().has_pending());  // nothing asked yet
  EXPECT_EQ(f.console.read_key(), 'a');
  EXPECT_EQ(f.console.read_key(), 'b');
  EXPECT_THROW(f.console.read_key(), ScriptEnd);
}

TEST(Headless, SnapshotsShowEverythingDoneBeforeThem) {
  testing::TempDir dir;
  MachineFixture f;
  f.console.clr_scr();
  // The snapshot falls due when the program waits for its second key: x is already echoed and y is
  // not, so the row starts with x and a blank.
  f.type("x<Snap:" + dir.file("screen.txt") + ">y");
  f.console.write(f.console.read_key());
  f.console.write(f.console.read_key());
  std::string text = testing::read_file(dir.file("screen.txt"));
  EXPECT_EQ(text.substr(0, 2), "x ");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

TEST(Headless, AProgramThatOnlyPollsCountsAsWaiting) {
  MachineFixture f;
  f.type("");
  // key_pressed does not block, so only the exception can leave this loop.
  EXPECT_THROW(for (;;) f.console.key_pressed(), ScriptEnd);
}

TEST(Headless, WaitLetsVirtualTimePass) {
  MachineFixture f;
  f.type("<Wait:1000>x");
  uint32_t ticks = f.machine.bda32(bda::kTicks);
  f.console.read_key();
  // The BIOS timer ticks about 18.2 times a second; the margin covers where in a tick the wait
  // begins.
  EXPECT_NEAR(static_cast<double>(f.machine.bda32(bda::kTicks) - ticks), 18.2, 1.5);
}

// A dump that cannot be written whole (here: the file size limit, as a full disk
// would) reports it and leaves the old file as it was, in every format.
TEST(ScreenDump, AFailedDumpKeepsTheOldFile) {
  for (const char* name : {"screen.txt", "screen.bin"}) {
    PC_CASE(name);
    testing::TempDir dir;
    std::string path = dir.file(name);
    testing::write_file(path, "old");
    // The size limit cannot be raised back by an ordinary process, so a child takes it on and
    // reports through its exit status.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // SIGXFSZ would kill the child by default; ignored, it lets the write fail with an error
      // that write_screen can report.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{100, 100};
      setrlimit(RLIMIT_FSIZE, &limit);
      Machine m;
      _exit(write_screen(m, path).rfind("cannot write " + path + ": ", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no error reported";
    EXPECT_EQ(testing::read_file(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "a scratch file was left";
  }
}

TEST(ScreenDump, CellImageAndTextLayout) {
  Machine m;
  // Offset 3998 is the last cell, 2 * (24 * 80 + 79). Code 0xC4 becomes U+2500, three bytes in
  // UTF-8, so with the newline the text ends in four bytes.
  m.memory().write8(0xB8000 + 3998, 0xC4);
  m.memory().write8(0xB8000 + 3999, 0x1F);
  std::vector<uint8_t> cells = screen_cells(m);
  ASSERT_EQ(cells.size(), 4000u);
  EXPECT_EQ(cells[3998], 0xC4);
  EXPECT_EQ(cells[3999], 0x1F);
  std::string text = screen_text(m);
  EXPECT_EQ(text.substr(text.size() - 4), "\u2500\n");
}

}  // namespace
}  // namespace pc
