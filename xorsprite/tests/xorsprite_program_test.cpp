#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/frontend/headless.h"
#include "platform/graphics/font8x8.h"
#include "platform/testing/key_scripts.h"
#include "platform/testing/run_program_for_test.h"
#include "xorsprite/xor_pic_reference.h"
#include "xorsprite/xorsprite.h"
#include "xorsprite/xorsprite2.h"

namespace xorsprite {
namespace {

using pc::testing::RunOptions;
using pc::testing::RunResult;

// The demonstration worked out pixel by pixel: the first screen, then at every
// position the put (the picture's rectangle overwritten, cut to the window) and
// the XOR by the variant's rules.
class ModelScreen {
 public:
  bool at(int x, int y) const { return (bytes_[offset(x, y)] >> (7 - x % 8)) & 1; }
  void set(int x, int y, bool on) {
    auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
    bytes_[offset(x, y)] =
        static_cast<uint8_t>(on ? bytes_[offset(x, y)] | bit : bytes_[offset(x, y)] & ~bit);
  }
  void toggle(int offset, uint8_t mask) { bytes_[static_cast<size_t>(offset)] ^= mask; }

  // "AB" in the 8x8 font at the top left and the line under it.
  void first_screen() {
    for (int ch = 0; ch < 2; ++ch)
      for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b)
          if ((pc::font8x8_row(static_cast<uint8_t>('A' + ch), r) >> (7 - b)) & 1) set(ch * 8 + b, r, true);
    for (int x = 0; x <= 200; ++x) set(x, 7, true);
  }
  // The picture of (0, 0)-(13, 7), bottom row first.
  std::vector<uint8_t> grab() const {
    std::vector<uint8_t> p(6 + 2 * 8, 0);
    pc::write_picture_header(p, pc::PictureHeader{1, 14, 8});
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 14; ++c)
        if (at(c, 7 - r)) p[6 + static_cast<size_t>(r * 2 + c / 8)] |= static_cast<uint8_t>(0x80 >> (c % 8));
    return p;
  }
  void put(const std::vector<uint8_t>& p, const XorWindowState& w, int X, int Y) {
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 14; ++c) {
        int x = w.WinX1 + X + c, y = w.WinY1 + Y - r;
        if (x >= w.WinX1 && x <= w.WinX2 && y >= w.WinY1 && y <= w.WinY2)
          set(x, y, testing::picture_pixel(p, c, r));
      }
    }
  }
  // The screen as the .pbm dump gives it: a bit for each lit pixel, rows top down.
  std::string pbm_pixels() const {
    std::string out;
    for (int y = 0; y < 200; ++y)
      for (int i = 0; i < 80; ++i) out += static_cast<char>(bytes_[offset(i * 8, y)]);
    return out;
  }

 private:
  static size_t offset(int x, int y) { return static_cast<size_t>(testing::screen_offset(x, y)); }
  std::array<uint8_t, 0x4000> bytes_{};
};

std::string model_of(const std::string& program, bool full_run = true) {
  ModelScreen s;
  s.first_screen();
  if (!full_run) return s.pbm_pixels();
  std::vector<uint8_t> picture = s.grab();
  bool window = program == "xorsprite";
  XorWindowState w = window ? XorWindowState{} : XorWindowState{0, 0, 639, 199};
  SweepRange sweep = window ? kXorSpriteSweep : xorsprite2::kXorSprite2Sweep;
  auto toggle = [&](int offset, uint8_t mask) { s.toggle(offset, mask); };
  for (int Y = sweep.y_first; Y <= sweep.y_last; ++Y) {
    for (int X = sweep.x_first; X <= sweep.x_last; ++X) {
      s.put(picture, w, X, Y);
      if (window)
        testing::reference_window_xor(w, picture, X, Y, toggle);
      else
        testing::reference_screen_xor(picture, X, Y, toggle);
    }
  }
  return s.pbm_pixels();
}

RunResult run(const std::string& program, const std::string& keys, const std::string& adapter = "cga",
              const std::string& screen = "screen.pbm") {
  RunOptions options;
  options.env = {{"PC_FRONTEND", "headless"}, {"PC_ADAPTER", adapter}};
  if (!keys.empty()) options.env["PC_KEYS"] = keys;
  options.screen_file = screen;
  return pc::testing::run_binary(pc::testing::program_path(program), options);
}

std::string pixels_of(const std::string& pbm) {
  const std::string header = "P4\n640 200\n";
  EXPECT_EQ(pbm.substr(0, header.size()), header);
  return pbm.size() > header.size() ? pbm.substr(header.size()) : std::string{};
}

// With no keys, or with the script used up, both sweeps run to their last
// position: a loop that draws between its key tests is working, not waiting,
// even where its steps change nothing.
TEST(XorSpritePrograms, SweepToTheirLastPositionAndEndWithZero) {
  for (const char* program : {"xorsprite", "xorsprite2"}) {
    std::string model = model_of(program);
    const std::pair<const char*, const char*> runs[] = {{"", "cga"}, {"<Wait:20>", "cga"}, {"", "vga"}};
    for (auto [keys, adapter] : runs) {
      RunResult r = run(program, keys, adapter);
      std::string where = std::string(program) + " keys '" + keys + "' on " + adapter;
      EXPECT_EQ(r.exit_status, 0) << where << r.err;
      EXPECT_TRUE(pixels_of(r.screen) == model) << where;
    }
  }
}

// A key ends the loop at the next key test, and the key stays unread.
TEST(XorSpritePrograms, AnyKeyEndsThemAtOnce) {
  for (const char* program : {"xorsprite", "xorsprite2"}) {
    pc::Settings settings;
    settings.frontend = pc::FrontEndKind::headless;
    auto pc = std::make_unique<pc::Pc>(settings, pc::ProgramInfo{program}, std::vector<std::string>{});
    pc::HeadlessFrontEnd frontend(pc::testing::script_for_test("x"));
    pc->machine.set_frontend(&frontend);
    if (std::string(program) == "xorsprite") {
      XorSprite state;
      RunXorSprite(*pc, state);
    } else {
      xorsprite2::XorSprite2 state;
      xorsprite2::RunXorSprite2(*pc, state);
    }
    // Three pieces of work make the first screen, and each step is one put; the
    // key's make code comes in within a call or two of the first key test.
    EXPECT_LE(pc->machine.work_done(), 3u + 3u) << program;
    EXPECT_NE(pc->machine.bda16(pc::bda::kKbdHead), pc->machine.bda16(pc::bda::kKbdTail)) << program;
    pc->machine.set_frontend(nullptr);

    RunResult r = run(program, "x");
    EXPECT_EQ(r.exit_status, 0) << program << r.err;
    // The sweeps have not reached the top-left corner: "AB" and the line are there.
    std::string pixels = pixels_of(r.screen);
    std::string first = model_of(program, false);
    for (size_t row = 0; row < 8; ++row)
      EXPECT_EQ(pixels.substr(row * 80, 26), first.substr(row * 80, 26)) << program << " row " << row;
  }
}

// The first key test comes after the first step, which leaves the first screen:
// xorsprite2's first position lies above the screen, and xorsprite's XOR removes
// the part of the picture its put drew at the window's left edge.
TEST(XorSpritePrograms, ASnapshotAtTheFirstKeyTestShowsTheFirstScreen) {
  for (const char* program : {"xorsprite", "xorsprite2"}) {
    pc::testing::TempDir dir;
    RunResult r = run(program, "<Snap:" + dir.file("first.pbm") + ">x");
    EXPECT_EQ(r.exit_status, 0) << program << r.err;
    EXPECT_TRUE(pixels_of(pc::testing::read_file(dir.file("first.pbm"))) == model_of(program, false))
        << program;
  }
}

TEST(XorSpritePrograms, AMonochromeAdapterIsToldAndEndsWithOne) {
  for (const char* program : {"xorsprite", "xorsprite2"}) {
    RunResult r = run(program, "", "mda", "screen.txt");
    EXPECT_EQ(r.exit_status, 1) << program << r.err;
    EXPECT_EQ(r.screen.substr(0, r.screen.find('\n')).substr(0, 61),
              "Graphics error: the display adapter has no such graphics mode")
        << program;
  }
}

}  // namespace
}  // namespace xorsprite
