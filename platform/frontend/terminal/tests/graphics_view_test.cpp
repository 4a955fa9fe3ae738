// The graphics view's frames as bytes: a picture is sent once and again only
// when its pixels change, kitty's images are deleted whenever the view goes
// (for text, or for good), and thin lines survive the scaling down.
#include "platform/frontend/terminal/graphics_view.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/frontend/terminal/chafa_pictures.h"
#include "platform/frontend/terminal/graphics_scaling.h"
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
