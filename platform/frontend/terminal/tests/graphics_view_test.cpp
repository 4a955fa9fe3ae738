// The graphics view's frames as bytes: a picture is sent once and again only
// when its pixels change, kitty's images are deleted whenever the view goes
// (for text, or for good), and thin lines survive the scaling down.
#include "platform/frontend/terminal/graphics_view.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/frontend/terminal/chafa_pictures.h"
#include "platform/frontend/terminal/graphics_scaling.h"
#include "platform/frontend/terminal/graphics_text.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::shown;

constexpr std::string_view kKittyDelete = "\x1b_Ga=d,d=A,q=2\x1b\\";

// VGA's 640 x 480 in colour 0 with one white row across at `row`.
GraphicsPixels vga_with_line(int row) {
  GraphicsPixels p;
  p.mode = graphics_mode_info(0x12);
  p.width = 640;
  p.height = 480;
  p.colours.assign(static_cast<size_t>(p.width) * p.height, 0);
  for (int x = 0; x < p.width; ++x) p.colours[static_cast<size_t>(row) * p.width + x] = 15;
  return p;
}

size_t count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class GraphicsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ChafaPictures::available()) GTEST_SKIP() << "built without libchafa (libchafa-dev)";
  }
};

TEST_F(GraphicsViewTest, EachWayDrawsOnceAndAgainOnlyWhenThePixelsChange) {
  struct Case {
    TerminalGraphics how;
    std::string_view image_start;  // what each picture begins with
  };
  const Case cases[] = {
      {TerminalGraphics::kitty, "\x1b_Ga=T,"},       {TerminalGraphics::sixel, "\x1bP"},
      {TerminalGraphics::iterm2, "\x1b]1337;File="}, {TerminalGraphics::symbols, "\x1b[1;1H"},
      {TerminalGraphics::sextants, "\x1b[1;1H"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.how);
    GraphicsView view(ColourDepth::truecolor);
    view.set_terminal(80, 25, CellSize{9, 18}, c.how);
    std::string first;
    view.render(vga_with_line(100), first);
    EXPECT_EQ(count(first, c.image_start), 1U) << shown(first.substr(0, 120));
    EXPECT_EQ(first.find("\x1b[2J"), 0U + std::string_view("\x1b[0m").size()) << "a cleared screen first";
    std::string same;
    view.render(vga_with_line(100), same);
    EXPECT_EQ(same, "") << "the same pixels again";
    std::string moved;
    view.render(vga_with_line(300), moved);
    EXPECT_NE(moved, "");
    EXPECT_EQ(moved.find("\x1b[2J"), std::string::npos) << "no clear while drawn";
    if (c.how == TerminalGraphics::kitty) {
      EXPECT_EQ(count(moved, kKittyDelete), 1U) << "the old image goes with the new";
    }
    if (c.how == TerminalGraphics::symbols || c.how == TerminalGraphics::sextants) {
      EXPECT_LT(moved.size(), first.size()) << "only the cells that changed";
    }
  }
}

TEST_F(GraphicsViewTest, KittysImagesGoWhenTheViewGoes) {
  GraphicsView view(ColourDepth::truecolor);
  EXPECT_EQ(view.removal_sequence(), "") << "nothing to remove before a picture";
  view.set_terminal(80, 25, CellSize{9, 18}, TerminalGraphics::kitty);
  std::string out;
  view.render(vga_with_line(100), out);
  // An image a signal broke off is ended first, then deleted.
  std::string removal = view.removal_sequence();
  EXPECT_EQ(removal.rfind("\x1b\\", 0), 0U) << shown(removal);
  EXPECT_EQ(removal.substr(removal.size() - kKittyDelete.size()), kKittyDelete) << shown(removal);
  EXPECT_TRUE(view.image_goes_at_exit());
  std::string leaving;
  view.leave(leaving);
  EXPECT_EQ(leaving, kKittyDelete);
  EXPECT_FALSE(view.drawn());
  // Back again: the screen is cleared and the picture drawn whole.
  std::string again;
  view.render(vga_with_line(100), again);
  EXPECT_EQ(count(again, "\x1b_Ga=T,"), 1U);
}

TEST_F(GraphicsViewTest, SixelAndIterm2KeepTheLastRowFree) {
  GraphicsView view(ColourDepth::truecolor);
  view.set_terminal(80, 25, CellSize{9, 18}, TerminalGraphics::sixel);
  EXPECT_EQ(view.area(), (PictureArea{64, 24}));
  EXPECT_EQ(view.exit_sequence(), "\x1b[0m\x1b[25;1H");
  view.set_terminal(80, 25, CellSize{9, 18}, TerminalGraphics::kitty);
  EXPECT_EQ(view.area(), (PictureArea{67, 25}));
  EXPECT_EQ(view.exit_sequence(), "\x1b[0m\x1b[25;1H\r\n");
}

// A one-pixel line across the screen comes out in the mode's white on black,
// never faded to a grey mean of the cells it crosses.
TEST_F(GraphicsViewTest, ThinLinesKeepTheirColourInSymbols) {
  for (bool sextants : {false, true}) {
    PC_CASE(sextants);
    GraphicsView view(ColourDepth::truecolor);
    view.set_terminal(80, 25, CellSize{9, 18},
                      sextants ? TerminalGraphics::sextants : TerminalGraphics::symbols);
    std::string out;
    view.render(vga_with_line(241), out);
    // Every colour set is black or white, and white is set.
    bool white = false;
    for (size_t at = out.find(";2;"); at != std::string::npos; at = out.find(";2;", at + 1)) {
      std::string rgb = out.substr(at + 3, out.find_first_not_of("0123456789;", at + 3) - at - 3);
      if (rgb.rfind("255;255;255", 0) == 0) {
        white = true;
      } else {
        EXPECT_EQ(rgb.rfind("0;0;0", 0), 0U) << "a colour between: " << rgb;
      }
    }
    EXPECT_TRUE(white) << shown(out.substr(0, 200));
  }
}

// The characters a symbols frame leaves on an 80 x 25 terminal, from its
// cursor moves (CSI row;col H) and the characters after them.
std::vector<std::u32string> cells_of(const std::string& frame) {
  std::vector<std::u32string> grid(25, std::u32string(80, U' '));
  int row = 0;
  int col = 0;
  for (size_t i = 0; i < frame.size();) {
    if (frame[i] == '\x1b') {
      size_t end = frame.find_first_of("HmJKlhX", i + 2);
      if (frame[end] == 'H') {
        std::string params = frame.substr(i + 2, end - i - 2);
        size_t semi = params.find(';');
        row = semi == std::string::npos ? 0 : std::stoi(params.substr(0, semi)) - 1;
        col = semi == std::string::npos ? 0 : std::stoi(params.substr(semi + 1)) - 1;
      }
      i = end + 1;
      continue;
    }
    auto b = static_cast<uint8_t>(frame[i]);
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t ch = n == 1 ? b : b & (0x3F >> (n - 1));
    for (size_t k = 1; k < n; ++k) ch = (ch << 6) | (static_cast<uint8_t>(frame[i + k]) & 0x3F);
    if (row < 25 && col < 80) grid[static_cast<size_t>(row)][static_cast<size_t>(col)] = ch;
    ++col;
    i += n;
  }
  return grid;
}

// Text in the graphics font comes out as its characters, one a cell, in the
// row of its middle: a gap of up to two blank cells stays inside a run, a
// longer one starts a run of its own at its own column. A thin line across
// the screen is a line character, a diagonal Braille dots; the cells beside
// the picture are erased in the screen's colour 0.
TEST_F(GraphicsViewTest, TextAsCharactersLinesAsLinesTheFrameInColourZero) {
  std::vector<uint8_t> font = load_graphics_font_rows();
  if (font.empty()) GTEST_SKIP() << "no console fonts";
  GraphicsPixels p = vga_with_line(190);
  auto put_text = [&](int x, int y, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
          if (font[static_cast<size_t>(static_cast<uint8_t>(text[i])) * 8 + r] & (0x80 >> c))
            p.colours[static_cast<size_t>(y + r) * p.width + x + 8 * static_cast<int>(i) + c] = 14;
  };
  put_text(0, 320, "AB  C=1");
  put_text(320, 320, "D");
  for (int x = 0; x < 200; ++x) p.colours[static_cast<size_t>(150 - x / 2) * p.width + 100 + x] = 15;
  GraphicsView view(ColourDepth::truecolor);
  view.set_terminal(80, 25, CellSize{9, 18}, TerminalGraphics::symbols);
  std::string out;
  view.render(p, out);
  std::vector<std::u32string> grid = cells_of(out);
  // 67 columns of 4:3 picture; pixel row 324 of 480 in row 16.
  EXPECT_EQ(grid[16].substr(0, 7), U"AB  C=1");
  EXPECT_EQ(grid[16][320 * 67 / 640], U'D');
  EXPECT_EQ(grid[16].find_first_not_of(U' ', 7), size_t{320 * 67 / 640});
  EXPECT_EQ(grid[15].find_first_not_of(U' '), std::u32string::npos) << "no bars above the text";
  EXPECT_EQ(grid[17].find_first_not_of(U' '), std::u32string::npos) << "no bars below it";
  // Pixel row 190 is near the foot of row 9: the one-eighth block, across.
  EXPECT_EQ(grid[9].substr(0, 10), std::u32string(10, U'\u2581'));
  size_t dots = 0;
  for (int row = 4; row < 8; ++row)
    for (char32_t ch : grid[static_cast<size_t>(row)]) dots += ch > U'\u2800' && ch <= U'\u28FF';
  EXPECT_GT(dots, 10U) << "the diagonal as Braille";
  EXPECT_NE(out.find("48;2;0;0;0m\x1b[1;68H\x1b[K"), std::string::npos) << "the frame beside the picture";
}

TEST(GraphicsScaling, ThinLinesSurviveShrinkingAndColoursAreTheModes) {
  GraphicsPixels p = vga_with_line(241);
  p.colours[0] = 4;  // one red pixel in the corner
  std::vector<uint8_t> rgb = scale_graphics(p, 160, 120);
  ASSERT_EQ(rgb.size(), 160U * 120 * 3);
  auto pixel = [&](int x, int y) {
    size_t i = (static_cast<size_t>(y) * 160 + x) * 3;
    return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(pixel(0, 0), (std::array<int, 3>{0xAA, 0, 0})) << "the pixel of colour wins over colour 0";
  for (int x = 0; x < 160; ++x) {
    ASSERT_EQ(pixel(x, 60), (std::array<int, 3>{0xFF, 0xFF, 0xFF})) << x;
    ASSERT_EQ(pixel(x, 59), (std::array<int, 3>{0, 0, 0})) << x;
  }
}

}  // namespace
}  // namespace pc
