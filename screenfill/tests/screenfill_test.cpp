/*
 * Checks the star fill at two levels, the FastVideo routines alone and then the whole program. The
 * FastVideo tests build a simulated machine and work directly on segment B800; a CGA stands for
 * the path that waits on the status port, a VGA for the one that never reads it. The program tests
 * run RunScreenFill in process, with a front end that catches the first fill, and then the built
 * binary, whose last screen comes back as a file. Both compare 4000 bytes, character and attribute
 * in turn for 80 x 25 cells.
 */
#include "screenfill/screenfill.h"

#include <gtest/gtest.h>

#include "platform/testing/machine_fixture.h"
#include "platform/testing/pc_fixture.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "screenfill/fast_video.h"

namespace screenfill {
namespace {

using pc::testing::MachineFixture;

TEST(FastVideo, SynchronisedFillOnACgaWritesOnlyInTheRetrace) {
  MachineFixture f(pc::AdapterKind::cga);
  FastVideo video(f.machine, f.console);
  // Read after FastVideo is built, so that status reads made by its construction do not count
  // towards the fill.
  uint64_t status_reads = f.machine.ports().read_count(pc::port::kColourStatus);
  // The low byte 2A is the star and the high byte 17 its attribute; 2000 words end exactly at
  // column 80 of row 25, the cell checked below.
  video.FastFill(pc::FarPtr{0xB800, 0}, 0x172A, 2000);
  EXPECT_EQ(f.machine.snow_writes(), 0u);
  EXPECT_GT(f.machine.ports().read_count(pc::port::kColourStatus), status_reads + 2000);
  EXPECT_EQ(f.char_at(80, 25), '*');
  EXPECT_EQ(f.attr_at(80, 25), 0x17);
  EXPECT_TRUE(f.machine.interrupts_enabled());
}

TEST(FastVideo, ASynchronisedFillTakesAboutWhatTheRasterAllows) {
  // One word a horizontal blank, bursts during vertical retrace: some 540 words a
  // 60 Hz frame, so 2000 words need a few frames of machine time.
  MachineFixture f(pc::AdapterKind::cga);
  FastVideo video(f.machine, f.console);
  uint64_t start = f.machine.clock().now_us();
  video.FastFill(pc::FarPtr{0xB800, 0}, 0x172A, 2000);
  uint64_t elapsed_us = f.machine.clock().now_us() - start;
  // 2000 words at 540 a frame are about 3.7 frames, or 62 ms; the limits leave roughly a factor of
  // two on either side.
  EXPECT_GT(elapsed_us, 30'000u);
  EXPECT_LT(elapsed_us, 150'000u);
}

TEST(FastVideo, WithoutTheSnowCheckNothingReadsTheStatusPort) {
  MachineFixture f(pc::AdapterKind::vga);
  FastVideo video(f.machine, f.console);
  uint64_t status_reads = f.machine.ports().read_count(pc::port::kColourStatus);
  video.FastFill(pc::FarPtr{0xB800, 0}, 0x1F2A, 2000);
  // 160 bytes are one row of 80 cells, so this copies row 1 to row 2.
  video.MoveToScreen(pc::FarPtr{0xB800, 0}, pc::FarPtr{0xB800, 160}, 160);
  EXPECT_EQ(f.machine.ports().read_count(pc::port::kColourStatus), status_reads);
}

TEST(FastVideo, CountsThatMoveNothing) {
  for (bool snow : {false, true}) {
    PC_CASE(snow);
    MachineFixture f(snow ? pc::AdapterKind::cga : pc::AdapterKind::vga);
    FastVideo video(f.machine, f.console);
    uint64_t before = f.machine.memory().generation();
    // The fill counts words but the moves count bytes, so the move's 1 below comes to no whole
    // word.
    video.FastFill(pc::FarPtr{0xB800, 0}, 0x4141, 0);
    f.machine.memory().write8(0xB8000, 'X');
    video.MoveToScreen(pc::FarPtr{0xB800, 0}, pc::FarPtr{0xB800, 2}, 1);  // an odd byte is not copied
    // The single step is the test's own write of X; a write by either FastVideo call would raise
    // the count further.
    EXPECT_EQ(f.machine.memory().generation(), before + 1);
    EXPECT_EQ(f.char_at(2, 1), ' ');
  }
}

TEST(FastVideo, OverlappingMovesInOneSegmentShiftCleanly) {
  for (bool snow : {false, true}) {
    PC_CASE(snow);
    MachineFixture f(snow ? pc::AdapterKind::cga : pc::AdapterKind::vga);
    FastVideo video(f.machine, f.console);
    for (int i = 0; i < 8; ++i)
      f.machine.memory().write16(0xB8000 + static_cast<uint32_t>(i * 2),
                                 static_cast<uint16_t>(0x0700 + 'a' + i));
    // Destination two bytes above the source: copied downwards, one word shift.
    video.MoveToScreen(pc::FarPtr{0xB800, 0}, pc::FarPtr{0xB800, 2}, 16);
    // Cell 1 lies outside the destination and keeps its a, hence the double letter. Copying from
    // the low end would instead have spread that a over the whole row.
    EXPECT_EQ(pc::testing::rtrim(f.row_text(1)), "aabcdefgh");
    // And back the other way, upwards, with the reading variant.
    video.MoveFromScreen(pc::FarPtr{0xB800, 2}, pc::FarPtr{0xB800, 0}, 16);
    // The eight words from cells 2 to 9 land in cells 1 to 8; cell 9 is not overwritten, so its h
    // shows twice.
    EXPECT_EQ(pc::testing::rtrim(f.row_text(1)), "abcdefghh");
  }
}

// Sees the screen as a display would, frame by frame in machine time, and keeps
// the first picture in which the top left cell shows `attr`.
struct FirstFrameWith : pc::FrontEnd {
  explicit FirstFrameWith(uint8_t a) : attr(a) {}
  void present(const pc::Machine& m) override {
    // Only the top left cell decides, so a frame caught in mid-fill can match as well; the test's
    // loop over all cells then fails on it.
    if (seen.empty() && pc::testing::attr_at(m, 1, 1) == attr) seen = pc::testing::screen_bytes(m);
  }
  uint8_t attr;
  std::vector<uint8_t> seen;
};

TEST(ScreenFillProgram, TheFirstFillShowsWholeForItsPause) {
  struct Case {
    pc::AdapterKind adapter;
    uint8_t first_attr;
  };
  const Case cases[] = {{pc::AdapterKind::vga, 0x17}, {pc::AdapterKind::mda, 0x07}};
  for (const Case& c : cases) {
    PC_CASE(pc::adapter_name(c.adapter));
    pc::testing::PcFixture run("screenfill", c.adapter);
    FirstFrameWith display(c.first_attr);
    run.pc.machine.set_frontend(&display);
    EXPECT_EQ(run.run(RunScreenFill), 0) << run.message;
    // The size stays 0 when no frame matched, so this must stop the test before the loop indexes
    // the picture.
    ASSERT_EQ(display.seen.size(), 4000u) << "no frame showed the first fill";
    for (size_t i = 0; i < 4000; i += 2) {
      ASSERT_EQ(display.seen[i], '*') << "cell " << i / 2;
      ASSERT_EQ(display.seen[i + 1], c.first_attr) << "cell " << i / 2;
    }
  }
}

TEST(ScreenFillProgram, FillsTwiceAndKeepsTheLastFill) {
  struct Case {
    const char* adapter;
    uint8_t first_attr, last_attr;
  };
  // The second fill differs from the first only in bit 3, the intensity bit: 17 becomes 1F, and 07
  // becomes 0F on the monochrome adapter.
  const Case cases[] = {{"vga", 0x17, 0x1F}, {"cga", 0x17, 0x1F}, {"mda", 0x07, 0x0F}};
  for (const Case& c : cases) {
    PC_CASE(c.adapter);
    pc::testing::RunOptions options;
    options.env = {{"PC_FRONTEND", "headless"}, {"PC_ADAPTER", c.adapter}};
    options.screen_file = "screen.bin";
    pc::testing::RunResult run = pc::testing::run_binary(pc::testing::program_path("screenfill"), options);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const std::string& cells = run.screen;
    ASSERT_EQ(cells.size(), 4000u);
    for (size_t i = 0; i < 4000; i += 2) {
      ASSERT_EQ(cells[i], '*') << "cell " << i / 2;
      ASSERT_EQ(static_cast<uint8_t>(cells[i + 1]), c.last_attr) << "cell " << i / 2;
    }
  }
}

}  // namespace
}  // namespace screenfill
