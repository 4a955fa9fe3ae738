// Option (11), the real binary: the graph drawn on each adapter's graphics mode,
// the text screen and the menu back after a key, the two lines and status 1
// where there are no graphics, and a value without a logarithm refused in text.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>

#include "assay/curve_file.h"
#include "assay/dialogue.h"
#include "assay/tests/assay_run.h"
#include "platform/testing/line_reference.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace assay {
namespace {

using pc::testing::program_path;
using pc::testing::RunOptions;
using pc::testing::TempDir;

// The worked example: (1, 3), (2, 5), (3, 7), (4, 9).
void WriteLineCurve(const TempDir& dir) {
  AssayState s;
  testing::SetLinePoints(s);
  pc::testing::write_file(dir.file("ASSAY.TXT"), CurveFileText(s));
}

struct Pgm {
  int width = 0, height = 0;
  std::string pixels;  // one byte a pixel, its colour number
  int at(int x, int y) const { return static_cast<uint8_t>(pixels[static_cast<size_t>(y * width + x)]); }
};

Pgm ReadPgm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  int max = 0;
  Pgm p;
  in >> magic >> p.width >> p.height >> max;
  in.get();
  p.pixels.assign(std::istreambuf_iterator<char>(in), {});
  return p;
}

pc::testing::RunResult RunAssayfit(const TempDir& dir, const std::string& adapter, const std::string& keys,
                                   const std::string& screen = "screen.txt") {
  RunOptions options;
  options.env = {{"PC_FRONTEND", "headless"}, {"PC_ADAPTER", adapter}, {"PC_KEYS", keys}};
  options.working_dir = dir.path();
  options.screen_file = screen;
  return pc::testing::run_binary(program_path("assayfit"), options);
}

// Load the example, fit it linearly, then the graph.
const std::string kToTheGraph = "<Enter>10<Enter>1<Enter><Enter>11<Enter>";

TEST(ShowGraph, DrawsTheAxesAndThePolylineOnEachAdapter) {
  // The pixels the graph must light: the axes and the line through the points
  // (3, 187), (71, 143), (140, 99), (209, 55), as the textbook integer line
  // algorithm draws them (the library's lines are held to it).
  std::set<std::pair<int, int>> expected;
  auto line = [&](int x1, int y1, int x2, int y2) {
    for (const auto& pixel : pc::testing::textbook_line(x1, y1, x2, y2)) expected.insert(pixel);
  };
  line(0, 0, 0, 190);
  line(0, 190, 320, 190);
  line(3, 187, 71, 143);
  line(71, 143, 140, 99);
  line(140, 99, 209, 55);

  struct Case {
    const char* adapter;
    int width, height, colour;
  };
  for (const Case& c : {Case{"cga", 640, 200, 1}, Case{"ega", 640, 350, 15}, Case{"vga", 640, 480, 15}}) {
    PC_CASE(c.adapter);
    TempDir dir;
    WriteLineCurve(dir);
    // The snapshot is taken while the graph waits for its key; the key stays for
    // the menu's next line, where Backspace takes it away again.
    auto r = RunAssayfit(dir, c.adapter, kToTheGraph + "<Snap:graph.pgm>x<BS>12<Enter>");
    EXPECT_EQ(r.exit_status, 0) << r.err;
    Pgm g = ReadPgm(pc::testing::read_file(dir.file("graph.pgm")));
    ASSERT_EQ(g.width, c.width);
    ASSERT_EQ(g.height, c.height);
    for (int y = 0; y < 300 && y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        bool lit = expected.count({x, y}) != 0;
        ASSERT_EQ(g.at(x, y), lit ? c.colour : 0) << "pixel " << x << "," << y;
      }
    }
    // The prompt at (0, 320) is drawn where the screen has such lines.
    if (g.height > 328) {
      int ink = 0;
      for (int y = 320; y < 328; ++y)
        for (int x = 0; x < 39 * 8; ++x) ink += g.at(x, y) != 0;
      EXPECT_GT(ink, 100);
    }
    // Back in text mode, with the menu.
    EXPECT_NE(r.screen.find("please make your selection:"), std::string::npos);
  }
}

TEST(ShowGraph, WithoutAGraphicsAdapterTheProgramEndsWithOne) {
  TempDir dir;
  WriteLineCurve(dir);
  auto r = RunAssayfit(dir, "mda", kToTheGraph);
  EXPECT_EQ(r.exit_status, 1) << r.err;
  EXPECT_NE(r.screen.find("------ NO GRAPHICS BOARD FOUND ! -------"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("-- YOUR PROGRAM HAS BEEN ABORTED -----"), std::string::npos) << r.screen;
}

// A value without a logarithm under the current fit (here the points changed
// after the power fit was computed) is refused before graphics start; the menu
// returns with the table as it was.
TEST(ShowGraph, AValueWithoutALogarithmIsReportedInText) {
  testing::AssayRun run(std::string(testing::kStart) + "11<Enter><Snap:refused.txt><Enter>12<Enter>");
  testing::SetLinePoints(run.state);
  run.state.Y[3] = -7;
  run.state.CurrentFit = Fit::power;
  AssayState before = run.state;
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.snap_rows("refused.txt", 1, 4),
            (std::vector<std::string>{"", "POWER GRAPH CANNOT BE DRAWN: Y OF POINT 3 IS 0 OR LESS", "",
                                      kPressAnyKey}));
  EXPECT_EQ(run.state.X, before.X);
  EXPECT_EQ(run.state.Y, before.Y);
  EXPECT_EQ(run.state.CurrentFit, Fit::power);
  EXPECT_EQ(run.row(1), " options:");
}

}  // namespace
}  // namespace assay
