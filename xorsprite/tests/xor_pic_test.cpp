#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "platform/machine/memory.h"
#include "xorsprite/xor_pic_reference.h"
#include "xorsprite/xor_pic_screen.h"
#include "xorsprite/xor_pic_window.h"
#include "xorsprite/xorsprite.h"
#include "xorsprite/xorsprite2.h"

namespace xorsprite {
namespace {

constexpr uint32_t kScreen = 0xB8000;
constexpr size_t kScreenBytes = 0x4000;
using ScreenBytes = std::array<uint8_t, kScreenBytes>;

// A picture of W x H pixels; `fill` gives each stored byte, padding bits included.
std::vector<uint8_t> make_picture(int W, int H, const std::function<uint8_t(size_t)>& fill) {
  size_t row_bytes = (static_cast<size_t>(W) + 7) / 8;
  std::vector<uint8_t> p(6 + row_bytes * static_cast<size_t>(H));
  pc::write_picture_header(p, pc::PictureHeader{1, static_cast<uint16_t>(W), static_cast<uint16_t>(H)});
  for (size_t i = 6; i < p.size(); ++i) p[i] = fill(i);
  return p;
}

std::vector<uint8_t> random_picture(int W, int H, uint32_t seed) {
  std::mt19937 random(seed);
  return make_picture(W, H, [&](size_t) { return static_cast<uint8_t>(random()); });
}

std::vector<uint8_t> solid_picture(int W, int H) {
  return make_picture(W, H, [](size_t) { return uint8_t{0xFF}; });
}

// Video memory on a plain address space, the screen filled from a fixed seed.
struct Screen {
  Screen() : memory(std::make_unique<pc::Memory>()) {
    std::mt19937 random(6845);
    for (uint32_t i = 0; i < kScreenBytes; ++i) memory->write8(kScreen + i, static_cast<uint8_t>(random()));
    std::memcpy(background.data(), bytes(), kScreenBytes);
  }
  const uint8_t* bytes() const { return memory->data() + kScreen; }
  bool equals(const ScreenBytes& s) const { return std::memcmp(bytes(), s.data(), kScreenBytes) == 0; }

  std::unique_ptr<pc::Memory> memory;
  ScreenBytes background{};
};

// Over every position of a sweep: XorPic gives exactly what the per-pixel rules
// give, and a second XorPic at the same place restores the screen.
template <typename Blit, typename Reference>
void check_sweep(const SweepRange& sweep, Blit blit, Reference reference) {
  Screen s;
  ScreenBytes expected = s.background;
  auto toggle = [&](int offset, uint8_t mask) { expected[static_cast<size_t>(offset)] ^= mask; };
  for (int Y = sweep.y_first; Y <= sweep.y_last; ++Y) {
    for (int X = sweep.x_first; X <= sweep.x_last; ++X) {
      blit(*s.memory, static_cast<int16_t>(X), static_cast<int16_t>(Y));
      reference(X, Y, toggle);
      ASSERT_TRUE(s.equals(expected)) << "XorPic at " << X << "," << Y;
      blit(*s.memory, static_cast<int16_t>(X), static_cast<int16_t>(Y));
      reference(X, Y, toggle);
      ASSERT_TRUE(s.equals(s.background)) << "twice at " << X << "," << Y;
    }
  }
}

TEST(XorPic, TheScreenVariantFollowsItsRulesOverTheWholeSweep) {
  for (int W : {14, 16, 1, 9}) {
    SCOPED_TRACE("width " + std::to_string(W));
    std::vector<uint8_t> picture = random_picture(W, 8, 1988 + static_cast<uint32_t>(W));
    check_sweep(
        xorsprite2::kXorSprite2Sweep,
        [&](pc::Memory& m, int16_t X, int16_t Y) { xorsprite2::XorPic(m, picture, X, Y); },
        [&](int X, int Y, auto toggle) { testing::reference_screen_xor(picture, X, Y, toggle); });
  }
}

TEST(XorPic, TheWindowVariantFollowsItsRulesOverTheWholeSweep) {
  XorWindowState window;  // 513, 10 to 639, 30
  for (int W : {14, 16, 3}) {
    SCOPED_TRACE("width " + std::to_string(W));
    std::vector<uint8_t> picture = random_picture(W, 8, 1989 + static_cast<uint32_t>(W));
    check_sweep(
        kXorSpriteSweep, [&](pc::Memory& m, int16_t X, int16_t Y) { XorPic(m, window, picture, X, Y); },
        [&](int X, int Y, auto toggle) { testing::reference_window_xor(window, picture, X, Y, toggle); });
  }
}

// A solid picture on a blank screen lights exactly the rectangles it should.
TEST(XorPic, EdgeCases) {
  struct Rect {
    int x1, y1, x2, y2;
  };
  struct Case {
    const char* what;
    bool window;  // the window variant, window 513, 10 to 639, 30
    int W;
    int16_t X, Y;
    std::vector<Rect> lit;
  };
  const Case cases[] = {
      {"whole bytes at a whole byte", false, 16, 64, 50, {{64, 43, 79, 50}}},
      {"X = -14 draws nothing", false, 14, -14, 50, {}},
      {"X = -4 wraps its left part two rows up", false, 14, -4, 50, {{0, 43, 9, 50}, {636, 41, 639, 48}}},
      {"X < 0 at Y = 0", false, 14, -4, 0, {}},
      {"X < 0 at Y = 1", false, 14, -4, 1, {}},
      {"X < 0 at Y = 5 keeps rows 5 to 2", false, 14, -4, 5, {{0, 2, 9, 5}, {636, 0, 639, 3}}},
      {"X = 639 draws one column, no wrap", false, 14, 639, 50, {{639, 43, 639, 50}}},
      {"Y = 200", false, 14, 100, 200, {{100, 193, 113, 199}}},
      {"Y = 201", false, 14, 100, 201, {{100, 194, 113, 199}}},
      {"Y = -1", false, 14, 100, -1, {}},
      {"X = 120 is cut to 7 columns", true, 14, 120, 10, {{633, 13, 639, 20}}},
      {"X = 127 lies past the window", true, 14, 127, 10, {}},
      {"Y = 24 keeps the window's last rows", true, 14, 0, 24, {{513, 27, 526, 30}}},
      {"Y = 28 lies below the window", true, 14, 0, 28, {}},
      {"X = -4 is cut at the window's left edge", true, 14, -4, 10, {{513, 13, 522, 20}}},
  };
  for (const Case& c : cases) {
    auto memory = std::make_unique<pc::Memory>();
    std::set<uint32_t> written;
    memory->set_write_watch(0, pc::Memory::kSize, [&](uint32_t at) { written.insert(at - kScreen); });
    std::vector<uint8_t> picture = solid_picture(c.W, 8);
    if (c.window)
      XorPic(*memory, XorWindowState{}, picture, c.X, c.Y);
    else
      xorsprite2::XorPic(*memory, picture, c.X, c.Y);
    std::set<uint32_t> lit_bytes;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 640; ++x) {
        bool expected = false;
        for (const Rect& r : c.lit) expected = expected || (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2);
        auto offset = static_cast<uint32_t>(testing::screen_offset(x, y));
        bool on = (memory->read8(kScreen + offset) >> (7 - x % 8)) & 1;
        ASSERT_EQ(on, expected) << c.what << ": pixel " << x << "," << y;
        if (on) lit_bytes.insert(offset);
      }
    }
    // Only the bytes that take pixels are written: nothing spills into the byte
    // after a whole-byte picture or past the line's last byte.
    EXPECT_EQ(written, lit_bytes) << c.what;
  }
}

// Far outside the demonstrations' ranges: the window variant writes only bytes
// that hold pixels of its window, and no pixel outside the window changes; the
// screen variant stays in video memory.
TEST(XorPic, AnExtendedSweepNeverLeavesTheWindowOrTheScreen) {
  XorWindowState window;
  std::vector<uint8_t> picture = random_picture(14, 8, 2024);
  Screen s;
  int window_strays = 0, screen_strays = 0;
  bool in_window_call = false;
  s.memory->set_write_watch(0, pc::Memory::kSize, [&](uint32_t at) {
    if (at < kScreen || at >= kScreen + kScreenBytes) {
      ++screen_strays;
      return;
    }
    uint32_t offset = at - kScreen;
    int y = static_cast<int>((offset % 0x2000) / 80) * 2 + static_cast<int>(offset / 0x2000);
    int byte = static_cast<int>((offset % 0x2000) % 80);
    bool window_byte = offset % 0x2000 < 8000 && y >= window.WinY1 && y <= window.WinY2 &&
                       byte * 8 + 7 >= window.WinX1 && byte * 8 <= window.WinX2;
    if (in_window_call && !window_byte) ++window_strays;
  });
  for (int Y = -10; Y <= 260; ++Y) {
    for (int X = -700; X <= 700; ++X) {
      in_window_call = true;
      XorPic(*s.memory, window, picture, static_cast<int16_t>(X), static_cast<int16_t>(Y));
      in_window_call = false;
      xorsprite2::XorPic(*s.memory, picture, static_cast<int16_t>(X), static_cast<int16_t>(Y));
    }
    ASSERT_EQ(window_strays, 0) << "row " << Y;
    ASSERT_EQ(screen_strays, 0) << "row " << Y;
  }
  // Positions far right of the screen, whose byte offsets pass the end of a bank.
  const int16_t far_x[] = {-32768, -16000, 1000, 2176, 2200, 10000, 32767};
  const int16_t far_y[] = {-32768, -1, 0, 1, 198, 199, 200, 32767};
  for (int16_t X : far_x) {
    for (int16_t Y : far_y) {
      in_window_call = true;
      XorPic(*s.memory, window, picture, X, Y);
      in_window_call = false;
      xorsprite2::XorPic(*s.memory, picture, X, Y);
      xorsprite2::XorPic(*s.memory, picture, X, Y);
      ASSERT_EQ(window_strays + screen_strays, 0) << "at " << X << "," << Y;
    }
  }
  // Undo the screen variant's part, so that only the window variant's remains.
  for (int Y = -10; Y <= 260; ++Y)
    for (int X = -700; X <= 700; ++X)
      xorsprite2::XorPic(*s.memory, picture, static_cast<int16_t>(X), static_cast<int16_t>(Y));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x >= window.WinX1 && x <= window.WinX2 && y >= window.WinY1 && y <= window.WinY2) continue;
      auto offset = static_cast<size_t>(testing::screen_offset(x, y));
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      ASSERT_EQ(s.bytes()[offset] & bit, s.background[offset] & bit) << "pixel " << x << "," << y;
    }
  }
}

// A header that promises more rows than the bytes hold draws only the rows there.
TEST(XorPic, APictureShorterThanItsHeaderIsReadOnlyAsFarAsItGoes) {
  std::vector<uint8_t> picture = solid_picture(14, 8);
  picture.resize(6 + 2 * 3);  // three rows left; the header still says eight
  for (bool window : {false, true}) {
    auto memory = std::make_unique<pc::Memory>();
    if (window)
      XorPic(*memory, XorWindowState{}, picture, 10, 20);
    else
      xorsprite2::XorPic(*memory, picture, 10, 50);
    int lit = 0;
    for (uint32_t i = 0; i < kScreenBytes; ++i) lit += std::popcount(memory->read8(kScreen + i));
    EXPECT_EQ(lit, 14 * 3) << (window ? "window" : "screen");
    xorsprite2::XorPic(*memory, std::span<const uint8_t>(picture.data(), 5), 10, 50);  // not even a header
  }
}

}  // namespace
}  // namespace xorsprite
