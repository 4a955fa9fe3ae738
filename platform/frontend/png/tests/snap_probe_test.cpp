/*
 * Runs the snap_probe program as a separate process for each adapter, steering it by environment
 * variables alone. The two PNG files it leaves are then read back to compare the corner cell
 * before and after the key.
 */
#include <gtest/gtest.h>

#include "platform/testing/png_reading.h"
#include "platform/testing/run_program_for_test.h"

namespace pc {
namespace {

// A program run headless writes pictures where its key script snaps and at its
// end, on every adapter.
TEST(SnapProbe, KeyScriptSnapsAndScreenOutAreWrittenAsPictures) {
  struct Case {
    const char* adapter;
    int width, height;
    Rgb before_key, after_key;  // the corner cell's full block
  };
  // Attribute 0x0C shows light red before the key and 0x01 blue after it. The MDA has no colours:
  // there they are bright and normal.
  const Case cases[] = {
      {"vga", 720, 400, {0xFF, 0x55, 0x55}, {0x00, 0x00, 0xAA}},
      {"ega", 640, 350, {0xFF, 0x55, 0x55}, {0x00, 0x00, 0xAA}},
      {"cga", 640, 400, {0xFF, 0x55, 0x55}, {0x00, 0x00, 0xAA}},
      {"mda", 720, 350, {0xFF, 0xFF, 0xFF}, {0xAA, 0xAA, 0xAA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter);
    testing::TempDir dir;
    testing::RunOptions options;
    // The snap stands before the x in the key script, so first.png is taken before read_key
    // returns and the program recolours the corner.
    options.env = {{"PC_FRONTEND", "headless"},
                   {"PC_ADAPTER", c.adapter},
                   {"PC_KEYS", "<Snap:" + dir.file("first.png") + ">x"},
                   {"PC_SCREEN_OUT", dir.file("last.png")}};
    testing::RunResult run = testing::run_binary(testing::program_path("snap_probe"), options);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    Picture first = testing::read_png(dir.file("first.png"));
    Picture last = testing::read_png(dir.file("last.png"));
    ASSERT_EQ(first.width, c.width);
    ASSERT_EQ(first.height, c.height);
    ASSERT_EQ(last.width, c.width);
    EXPECT_EQ(first.at(3, 3), c.before_key);
    EXPECT_EQ(last.at(3, 3), c.after_key);
  }
}

}  // namespace
}  // namespace pc
