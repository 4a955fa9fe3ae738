// Graphics modes as real pixels in real terminals on a private X display:
// assayfit's graph of the standard curve in xterm as a VT340 (sixel) and in
// kitty (its graphics protocol), photographed and compared with the headless
// front-end's picture of the same screen, then the text screen back after the
// key the graph waits for, and the terminal as it was after the program.
// Skips itself, saying why, where the X server or a terminal cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/real_terminal_fixture.h"
#include "platform/frontend/terminal/chafa_pictures.h"
#include "platform/frontend/terminal/picture_area.h"
#include "platform/testing/png_reading.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/screen_compare.h"
#include "platform/testing/test_files.h"
#include "platform/testing/x_display.h"

namespace {

using pc::Picture;
using pc::testing::TerminalKind;
using pc::testing::TerminalWindow;

// The window's size in cells.
constexpr int kCols = 80;
constexpr int kRows = 25;
// The curve y = 2x + 1 through four points, fitted linearly, then its graph.
constexpr const char* kCurve = "4\r\n1\r\n3\r\n2\r\n5\r\n3\r\n7\r\n4\r\n9\r\n";
constexpr const char* kToTheGraph = "<Enter>10<Enter>1<Enter><Enter>11<Enter>";
// The terminal draws the picture at its own scale: a lit pixel of either
// picture must have a lit one this near in the other (in the window's pixels),
// and this share of them may have none.
constexpr int kReach = 2;
constexpr double kUnmatchedShare = 0.02;

bool lit(const Picture& p, int x, int y) {
  pc::Rgb c = p.at(x, y);
  return std::max({c.r, c.g, c.b}) > 96;
}
bool lit_pixel(const Picture& p, int x, int y) {
  return x >= 0 && y >= 0 && x < p.width && y < p.height && lit(p, x, y);
}

bool lit_near(const Picture& p, int x, int y, int reach_x, int reach_y) {
  for (int yy = std::max(0, y - reach_y); yy <= std::min(p.height - 1, y + reach_y); ++yy)
    for (int xx = std::max(0, x - reach_x); xx <= std::min(p.width - 1, x + reach_x); ++xx)
      if (lit(p, xx, yy)) return true;
  return false;
}

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
};

// The share of lit pixels, of the headless picture and of the window's block
// at `at`, that have no lit pixel near them in the other one.
double unmatched(const Picture& headless, const Picture& shot, Placement at) {
  int lit_pixels = 0;
  int missing = 0;
  for (int y = 0; y < headless.height; ++y) {
    for (int x = 0; x < headless.width; ++x) {
      if (!lit(headless, x, y)) continue;
      ++lit_pixels;
      int sx = at.x + x * at.width / headless.width;
      int sy = at.y + y * at.height / headless.height;
      if (!lit_near(shot, sx, sy, kReach, kReach)) ++missing;
    }
  }
  // Back the other way, the reach in the headless picture's pixels.
  int reach_x = kReach * headless.width / at.width + 1;
  int reach_y = kReach * headless.height / at.height + 1;
  for (int y = at.y; y < at.y + at.height && y < shot.height; ++y) {
    for (int x = at.x; x < at.x + at.width && x < shot.width; ++x) {
      if (!lit(shot, x, y)) continue;
      ++lit_pixels;
      int hx = (x - at.x) * headless.width / at.width;
      int hy = (y - at.y) * headless.height / at.height;
      if (!lit_near(headless, hx, hy, reach_x, reach_y)) ++missing;
    }
  }
  return lit_pixels == 0 ? 1.0 : static_cast<double>(missing) / lit_pixels;
}

// How well `shot`, a window of kCols x kRows cells inside an even border,
// shows `headless` in the 4:3 block of `rows` rows the front-end fits to them;
// the best of the border's few possible widths.
double picture_mismatch(const Picture& headless, const Picture& shot, int rows) {
  int cell_w = shot.width / kCols;
  int cell_h = shot.height / kRows;
  pc::PictureArea area = pc::fit_picture(kCols, rows, pc::CellSize{cell_w, cell_h});
  int border_x = (shot.width - kCols * cell_w) / 2;
  int border_y = (shot.height - kRows * cell_h) / 2;
  double best = 1.0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      Placement at{std::max(0, border_x + dx), std::max(0, border_y + dy), area.cols * cell_w,
                   area.rows * cell_h};
      best = std::min(best, unmatched(headless, shot, at));
    }
  }
  return best;
}

class RealTerminalPictures : public e2e::RealTerminalTest {
 protected:
  void SetUp() override {
    if (!pc::ChafaPictures::available()) GTEST_SKIP() << "built without libchafa (libchafa-dev)";
    RealTerminalTest::SetUp();
    if (IsSkipped()) return;
    pc::testing::write_file(dir_.file("ASSAY.TXT"), kCurve);
  }

  // The headless pictures of the graph and of the menu after its key.
  void headless_pictures() {
    pc::testing::RunOptions options;
    options.env = {{"PC_FRONTEND", "headless"},
                   {"PC_ADAPTER", "vga"},
                   {"PC_KEYS", std::string(kToTheGraph) + "<Snap:graph.png>x<Snap:menu.png><BS>12<Enter>"}};
    options.working_dir = dir_.path();
    pc::testing::RunResult r = pc::testing::run_binary(pc::testing::program_path("assayfit"), options);
    ASSERT_EQ(r.exit_status, 0) << r.err;
  }

  // assayfit in the terminal, typed to its graph by a key script; the shell
  // keeps the terminal's settings before and after and the exit status.
  bool start() {
    std::string d = dir_.path();
    TerminalWindow::Options options;
    if (GetParam() == TerminalKind::xterm) options.args = {"-ti", "vt340"};
    options.command = "cd " + d + " && stty -a > before; COLORTERM=truecolor PC_ADAPTER=vga PC_KEYS='" +
                      kToTheGraph + "' " + pc::testing::program_path("assayfit") +
                      " 2> err; echo $? > status.new; mv status.new status; stty -a > after; sleep 600";
    return open_window(options);
  }
};

TEST_P(RealTerminalPictures, TheGraphAsRealPixelsThenTheTextScreenBack) {
  headless_pictures();
  if (HasFatalFailure() || !start()) return;
  Picture graph = pc::testing::read_png(dir_.file("graph.png"));
  ASSERT_EQ(graph.width, 640);
  ASSERT_EQ(graph.height, 480);
  // A sixel image leaves the last row free, so that the terminal scrolls nothing.
  int rows = GetParam() == TerminalKind::xterm ? kRows - 1 : kRows;
  EXPECT_EQ(poll_screenshots("pictures-", "graph.png",
                             [&](const Picture& shot) -> std::string {
                               double share = picture_mismatch(graph, shot, rows);
                               if (share <= kUnmatchedShare) return {};
                               return std::to_string(static_cast<int>(share * 100)) +
                                      "% of the lit pixels unmatched";
                             }),
            "");

  // The key the graph waits for: the menu comes back, cell for cell, and no
  // trace of the image is left on it. The key stays on the menu's line.
  window_->key("x");
  Picture menu = pc::testing::read_png(dir_.file("menu.png"));
  pc::testing::ScreenCompareOptions compare;
  compare.skip = {{16, 1}};
  EXPECT_EQ(poll_screenshots("pictures-", "menu.png",
                             [&](const Picture& shot) -> std::string {
                               std::vector<std::string> d =
                                   pc::testing::screen_differences(menu, shot, compare);
                               return d.empty() ? std::string() : d.front();
                             }),
            "");

  window_->key("BackSpace 1 2 Return");
  ASSERT_TRUE(wait_for_file("status")) << "the program did not end";
  EXPECT_EQ(pc::testing::read_file(dir_.file("status")), "0\n");
  EXPECT_EQ(pc::testing::read_file(dir_.file("err")), "");
  ASSERT_TRUE(wait_for_file("after"));
  EXPECT_EQ(pc::testing::read_file(dir_.file("before")), pc::testing::read_file(dir_.file("after")))
      << "stty settings differ";
}

INSTANTIATE_TEST_SUITE_P(Terminals, RealTerminalPictures,
                         ::testing::Values(TerminalKind::xterm, TerminalKind::kitty), e2e::kind_name);

// Where a terminal has no pictures (plain xterm, here with a white
// background) the graph is drawn in characters: its prompt, written in the
// graphics font, as the very characters xterm draws for that text; its axis as
// a thin line and its polyline as dots, never as blocks; the cells around the
// picture black as the screen, not in the terminal's white.
class PlainXtermGraph : public RealTerminalPictures {};

// The share of a cell's pixels that are lit, and whether one pixel row of it
// is lit across nearly all its width.
struct CellInk {
  double lit = 0;
  bool row_across = false;
};
CellInk cell_ink(const Picture& shot, int x0, int y0, int w, int h) {
  CellInk ink;
  int lit = 0;
  for (int y = y0; y < y0 + h; ++y) {
    int across = 0;
    for (int x = x0; x < x0 + w; ++x) {
      if (!lit_pixel(shot, x, y)) continue;
      ++lit;
      ++across;
    }
    ink.row_across = ink.row_across || across >= w * 9 / 10;
  }
  ink.lit = static_cast<double>(lit) / (w * h);
  return ink;
}

TEST_P(PlainXtermGraph, TextStaysTextLinesStayLinesAndTheFrameIsTheScreens) {
  constexpr const char* kPrompt = "==== PRESS ANY KEY TO CONTINUE ========";
  // First the text as xterm draws it, white on black, in the row and column
  // the graph's text goes to: the row of its middle (pixel row 324 of 480),
  // from the column of its start (0). The window goes before the next comes,
  // so that neither covers the other.
  std::string d = dir_.path();
  TerminalWindow::Options options;
  options.args = {"-bg", "white", "-fg", "black"};
  options.command =
      std::string("printf '\\033[?25l\\033[48;2;0;0;0m\\033[2J\\033[17;1H\\033[38;2;255;255;255m") + kPrompt +
      "'; echo > " + d + "/printed; sleep 600";
  if (!open_window(options)) return;
  ASSERT_TRUE(wait_for_file("printed"));
  Picture text;
  poll_screenshots("pictures-", "plain-text.png", [&](const Picture& shot) -> std::string {
    text = shot;
    int ch = shot.height / kRows;
    int by = (shot.height - kRows * ch) / 2;
    for (int y = by + 16 * ch; y < by + 17 * ch; ++y)
      for (int x = shot.width / 4; x < shot.width / 2; ++x)
        if (lit(shot, x, y)) return {};
    return "no text yet";
  });
  window_.reset();
  options.command = "cd " + d + " && COLORTERM=truecolor PC_ADAPTER=vga PC_KEYS='" + kToTheGraph + "' " +
                    pc::testing::program_path("assayfit") + " 2> err; echo $? > status; sleep 600";
  if (!open_window(options)) return;
  EXPECT_EQ(poll_screenshots("pictures-", "plain-graph.png",
                             [&](const Picture& shot) -> std::string {
                               if (shot.width != text.width || shot.height != text.height)
                                 return "another size";
                               int cw = shot.width / kCols;
                               int ch = shot.height / kRows;
                               int bx = (shot.width - kCols * cw) / 2;
                               int by = (shot.height - kRows * ch) / 2;
                               // The prompt, pixel for pixel as xterm draws it.
                               int differ = 0;
                               int prompt_cells = static_cast<int>(std::char_traits<char>::length(kPrompt));
                               for (int y = by + 16 * ch; y < by + 17 * ch; ++y)
                                 for (int x = bx; x < bx + prompt_cells * cw; ++x)
                                   if (lit_pixel(shot, x, y) != lit_pixel(text, x, y)) ++differ;
                               if (differ > prompt_cells * cw * ch / 50)
                                 return std::to_string(differ) + " pixels of the prompt differ";
                               // The horizontal axis (pixel row 190, in row 9) between the corner
                               // and its end: a thin line across each cell.
                               for (int col = 6; col < 30; ++col) {
                                 CellInk ink = cell_ink(shot, bx + col * cw, by + 9 * ch, cw, ch);
                                 if (!ink.row_across || ink.lit > 0.25)
                                   return "the axis at column " + std::to_string(col) + " is no thin line";
                               }
                               // Above it, the polyline: dots, no cell filled by a quarter or more.
                               pc::PictureArea area = pc::fit_picture(kCols, kRows, pc::CellSize{cw, ch});
                               for (int row = 0; row < 9; ++row)
                                 for (int col = 1; col < area.cols; ++col)
                                   if (cell_ink(shot, bx + col * cw, by + row * ch, cw, ch).lit > 0.25)
                                     return "a block at row " + std::to_string(row) + " column " +
                                            std::to_string(col);
                               // Around the picture, the screen's black.
                               for (int row = 0; row < kRows; ++row)
                                 for (int col = area.cols; col < kCols; ++col) {
                                   pc::Rgb c = shot.at(bx + col * cw + cw / 2, by + row * ch + ch / 2);
                                   if (std::max({c.r, c.g, c.b}) > 64)
                                     return "the frame is not black at row " + std::to_string(row) +
                                            " column " + std::to_string(col);
                                 }
                               return {};
                             }),
            "");
  window_->key("x");
  window_->key("BackSpace 1 2 Return");
  ASSERT_TRUE(wait_for_file("status")) << "the program did not end";
  EXPECT_EQ(pc::testing::read_file(dir_.file("status")), "0\n");
  EXPECT_EQ(pc::testing::read_file(dir_.file("err")), "");
}

INSTANTIATE_TEST_SUITE_P(Terminals, PlainXtermGraph, ::testing::Values(TerminalKind::xterm), e2e::kind_name);

}  // namespace
