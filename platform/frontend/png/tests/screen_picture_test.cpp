/*
 * Checks the pictures of the emulated display pixel by pixel. Most tests set up a Machine, write
 * character cells or display memory directly, and pass it to snap, which saves a PNG and reads it
 * back, so rendering, encoding and file writing are covered together. The blink test calls
 * render_text_screen itself because a saved picture shows only the "on" phase. Tests that compare
 * glyph shapes load the font separately and work out the expected pixels from its rows. Where the
 * cursor is not the subject, it is usually hidden first so that it cannot cover a compared pixel.
 */
#include "platform/frontend/png/screen_picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fonts/pc_font.h"
#include "platform/frontend/png/picture.h"
#include "platform/frontend/png/screen_render.h"
#include "platform/frontend/screen_dump.h"
#include "platform/machine/bios/bios_video.h"
#include "platform/testing/png_reading.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::read_png;
using testing::TempDir;

// Written out here instead of being taken from kPcPalette, so that a wrong entry in the renderer's
// palette makes a test fail.
constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kRed{0xAA, 0x00, 0x00};
constexpr Rgb kGrey{0xAA, 0xAA, 0xAA};
constexpr Rgb kLightBlue{0x55, 0x55, 0xFF};
constexpr Rgb kLightCyan{0x55, 0xFF, 0xFF};
constexpr Rgb kLightRed{0xFF, 0x55, 0x55};
constexpr Rgb kLightMagenta{0xFF, 0x55, 0xFF};
constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

// Makes a failed comparison print a colour such as FF5555 instead of the raw bytes of the struct.
// Six digits and the terminator fit in the eight bytes.
std::string hex(Rgb c) {
  char s[8];
  std::snprintf(s, sizeof s, "%02X%02X%02X", c.r, c.g, c.b);
  return s;
}

// Stores a cell as the display reads it, the code at the even address and the attribute after it.
// `columns` must match the current mode, or the row offset is wrong: column 39 of row 0 is byte 78
// in both widths, but row 1 starts at byte 80 in 40 columns and at byte 160 in 80. The cell counts
// from the start of text memory, so it is on screen at that place only while the display starts at
// address 0.
void put(Machine& m, int column, int row, uint8_t code, uint8_t attr, int columns = 80) {
  uint32_t at = (uint32_t{m.text_segment()} << 4) + static_cast<uint32_t>((row * columns + column) * 2);
  m.memory().write8(at, code);
  m.memory().write8(at + 1, attr);
}

// Writes the screen through the same entry point the headless front-end uses.
Picture snap(const Machine& m, const TempDir& dir) {
  std::string path = dir.file("screen.png");
  std::string error = write_screen(m, path);
  EXPECT_EQ(error, "");
  // The ASSERT macros work only in functions returning void, so a failed write is recorded by
  // EXPECT above and an empty picture is returned.
  return error.empty() ? read_png(path) : Picture{};
}

void hide_cursor(Machine& m) { bios_set_cursor_shape(m, 0x20, 0x00); }

TEST(ScreenPicture, TextScreensHaveTheAdaptersCellsAndColours) {
  struct Case {
    AdapterKind adapter;
    int width, height;   // of the picture
    int cell_w, cell_h;  // in picture pixels
    uint8_t block_attr, space_attr;
    Rgb block, space;
  };
  // Each size is 80 columns by 25 rows of cells, for example 80 * 9 = 720 by 25 * 16 = 400 on the
  // VGA. The full block shows only the foreground (0x1E gives colour 14, yellow) and the space
  // only the background (0x4E gives colour 4, red). On the MDA 0x70 is reverse video, so its space
  // is grey.
  const Case cases[] = {
      {AdapterKind::vga, 720, 400, 9, 16, 0x1E, 0x4E, kYellow, kRed},
      {AdapterKind::ega, 640, 350, 8, 14, 0x1E, 0x4E, kYellow, kRed},
      {AdapterKind::cga, 640, 400, 8, 16, 0x1E, 0x4E, kYellow, kRed},
      {AdapterKind::mda, 720, 350, 9, 14, 0x0F, 0x70, kWhite, kGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(adapter_name(c.adapter)));
    TempDir dir;
    Machine m(MachineConfig{c.adapter});
    hide_cursor(m);
    put(m, 2, 1, 0xDB, c.block_attr);
    put(m, 3, 1, ' ', c.space_attr);
    Picture pic = snap(m, dir);
    ASSERT_EQ(pic.width, c.width);
    ASSERT_EQ(pic.height, c.height);
    // Every pixel of the full block and of the blank cell, and the cells around them.
    for (int y = 0; y < c.cell_h; ++y) {
      for (int x = 0; x < c.cell_w; ++x) {
        // The block must fill the ninth column too: DBh lies in C0h-DFh, where that column repeats
        // the eighth.
        ASSERT_EQ(pic.at(2 * c.cell_w + x, c.cell_h + y), c.block) << x << "," << y;
        ASSERT_EQ(pic.at(3 * c.cell_w + x, c.cell_h + y), c.space) << x << "," << y;
        ASSERT_EQ(pic.at(1 * c.cell_w + x, c.cell_h + y), kBlack) << x << "," << y;
        ASSERT_EQ(pic.at(2 * c.cell_w + x, 2 * c.cell_h + y), kBlack) << x << "," << y;
      }
    }
  }
}

TEST(ScreenPicture, GlyphsAreTheFontsPixels) {
  for (AdapterKind adapter : {AdapterKind::vga, AdapterKind::ega, AdapterKind::cga}) {
    SCOPED_TRACE(std::string(adapter_name(adapter)));
    TempDir dir;
    Machine m(MachineConfig{adapter});
    hide_cursor(m);
    const uint8_t codes[] = {'A', 'g', 0x01, 0xC9, 0xB1, 0xE0};
    for (int i = 0; i < 6; ++i) put(m, i, 24, codes[i], 0x17);
    PcFont font;
    ASSERT_EQ(load_pc_font(glyph_height(adapter), kConsoleFontDir, font), "");
    Picture pic = snap(m, dir);
    int top = 24 * font.height;
    int cell_w = adapter == AdapterKind::vga ? 9 : 8;
    for (int i = 0; i < 6; ++i) {
      for (int line = 0; line < font.height; ++line) {
        // Only the eight columns stored in the font are compared; the VGA's ninth is made by the
        // renderer.
        for (int x = 0; x < 8; ++x) {
          bool on = (font.row(codes[i], line) & (0x80 >> x)) != 0;
          ASSERT_EQ(pic.at(i * cell_w + x, top + line), on ? kGrey : kBlue)
              << "code " << int{codes[i]} << " line " << line << " column " << x;
        }
      }
    }
  }
}

TEST(ScreenPicture, BitSevenBlinksOrBrightensTheBackground) {
  struct Case {
    uint8_t attr;
    bool blink_enabled;
    Rgb fg, bg;
  };
  // 0x9C has foreground 12 and high nibble 9. With blinking on, bit 7 is masked off and the
  // background is 1, blue; with it off, all four bits count and the background is 9, light blue.
  // 0x1C has bit 7 clear, so its background stays blue with blinking off.
  const Case cases[] = {
      {0x9C, true, kLightRed, kBlue},        // blinking, shown in its "on" phase
      {0x9C, false, kLightRed, kLightBlue},  // bright background
      {0x1C, false, kLightRed, kBlue},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Machine m;
    hide_cursor(m);
    uint8_t control = m.bda8(bda::kModeControl);
    // Changes bit 5 alone and keeps the other mode control bits as the mode set left them.
    m.set_bda8(bda::kModeControl, static_cast<uint8_t>(c.blink_enabled ? control | 0x20 : control & ~0x20));
    put(m, 0, 0, 0xDC, c.attr);  // lower half block: background above, foreground below
    Picture pic = snap(m, dir);
    EXPECT_EQ(hex(pic.at(3, 1)), hex(c.bg)) << "attribute " << int{c.attr} << " blink " << c.blink_enabled;
    EXPECT_EQ(hex(pic.at(3, 14)), hex(c.fg)) << "attribute " << int{c.attr} << " blink " << c.blink_enabled;
  }
}

// A window shows the blinking's "off" phases too: a blinking character is then
// background only (its underline as well), and the cursor is not drawn.
TEST(ScreenPicture, BlinkPhaseHidesBlinkingCharactersAndTheCursor) {
  for (AdapterKind adapter : {AdapterKind::vga, AdapterKind::mda}) {
    PC_CASE(adapter_name(adapter));
    Machine m(MachineConfig{adapter});
    PcFont font;
    ASSERT_EQ(load_pc_font(glyph_height(adapter), kConsoleFontDir, font), "");
    int w = text_cell_width(adapter);
    int h = glyph_height(adapter);
    put(m, 0, 0, 0xDB, 0x81);  // blinking, underlined on the MDA
    put(m, 1, 0, 0xDB, 0x01);  // the same without bit 7
    bios_set_cursor(m, 3, 0);
    bios_set_cursor_shape(m, 0x00, 0x07);
    const std::pair<bool, bool> phases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (auto [characters_on, cursor_on] : phases) {
      PC_CASE(characters_on, cursor_on);
      Picture pic = render_text_screen(m, font, BlinkPhase{characters_on, cursor_on});
      // Cell 2 is never written, which makes it the reference for plain background on either
      // adapter.
      Rgb background = pic.at(2 * w + 1, 1);
      EXPECT_EQ(pic.at(1, 1) == background, !characters_on);
      // The last line is where the MDA draws the underline, which has to vanish together with the
      // character.
      EXPECT_EQ(pic.at(1, h - 1) == background, !characters_on);
      EXPECT_NE(pic.at(w + 1, 1), background);
      EXPECT_EQ(pic.at(3 * w + 1, 1) == background, !cursor_on);
    }
  }
}

TEST(ScreenPicture, MonochromeAttributes) {
  struct Case {
    uint8_t attr;
    Rgb block;        // a full block
    Rgb blank;        // a space, above its last line
    Rgb blank_floor;  // a space, its last line
  };
  // Foreground 1 means underlined: with 0x01 a space is black except for its last line, which is
  // grey, and bit 3 in 0x09 makes that line white. 0x70 is reverse, so the block is black and the
  // space grey, and 0x00 shows nothing at all.
  const Case cases[] = {
      {0x07, kGrey, kBlack, kBlack}, {0x0F, kWhite, kBlack, kBlack}, {0x70, kBlack, kGrey, kGrey},
      {0x01, kGrey, kBlack, kGrey},  {0x09, kWhite, kBlack, kWhite}, {0x00, kBlack, kBlack, kBlack},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Machine m(MachineConfig{AdapterKind::mda});
    hide_cursor(m);
    put(m, 0, 0, 0xDB, c.attr);
    put(m, 1, 0, ' ', c.attr);
    Picture pic = snap(m, dir);
    std::string what = "attribute " + std::to_string(c.attr);
    EXPECT_EQ(hex(pic.at(4, 6)), hex(c.block)) << what;
    EXPECT_EQ(hex(pic.at(9 + 4, 6)), hex(c.blank)) << what;
    EXPECT_EQ(hex(pic.at(9 + 4, 13)), hex(c.blank_floor)) << what;
  }
}

TEST(ScreenPicture, MonochromeNinthColumnContinuesOnlyLineDrawing) {
  TempDir dir;
  Machine m(MachineConfig{AdapterKind::mda});
  hide_cursor(m);
  PcFont font;
  ASSERT_EQ(load_pc_font(14, kConsoleFontDir, font), "");
  put(m, 0, 0, 0xC4, 0x07);  // horizontal line: joins its neighbour
  put(m, 1, 0, 0xB2, 0x07);  // dark shade: outside C0h-DFh
  Picture pic = snap(m, dir);
  int line_row = -1;
  int shade_row = -1;
  // Finds a row in which each glyph lights bit 0, its eighth column. In any other row the ninth
  // column would be background whatever the rule, and the check would prove nothing.
  for (int r = 0; r < 14; ++r) {
    if ((font.row(0xC4, r) & 1) && line_row < 0) line_row = r;
    if ((font.row(0xB2, r) & 1) && shade_row < 0) shade_row = r;
  }
  ASSERT_GE(line_row, 0);
  ASSERT_GE(shade_row, 0);
  EXPECT_EQ(pic.at(8, line_row), kGrey);
  EXPECT_EQ(pic.at(9 + 7, shade_row), kGrey);
  EXPECT_EQ(pic.at(9 + 8, shade_row), kBlack);
}

TEST(ScreenPicture, CursorFollowsTheDisplayController) {
  struct Case {
    AdapterKind adapter;
    uint8_t start, end;
    int first, last;  // cell lines the cursor lights; -1 for none
  };
  const Case cases[] = {
      {AdapterKind::vga, 0x06, 0x07, 12, 15},  // CGA-sized shape scaled to 16 lines
      {AdapterKind::vga, 0x00, 0x0F, 0, 15},  {AdapterKind::ega, 0x06, 0x07, 10, 13},
      {AdapterKind::cga, 0x06, 0x07, 12, 15},  // 8-line cells drawn 16 lines high
      {AdapterKind::cga, 0x00, 0x03, 0, 7},   {AdapterKind::mda, 0x0B, 0x0C, 11, 12},
      {AdapterKind::vga, 0x26, 0x07, -1, -1},  // hidden by bit 5
      {AdapterKind::vga, 0x07, 0x06, -1, -1},  // start after the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(adapter_name(c.adapter)) + " shape " + std::to_string(c.start) + "-" +
                 std::to_string(c.end));
    TempDir dir;
    Machine m(MachineConfig{c.adapter});
    bios_set_cursor(m, 5, 2);
    bios_set_cursor_shape(m, c.start, c.end);
    Picture pic = snap(m, dir);
    int cell_w = c.adapter == AdapterKind::mda || c.adapter == AdapterKind::vga ? 9 : 8;
    int cell_h = glyph_height(c.adapter);
    for (int line = 0; line < cell_h; ++line) {
      // With first and last both -1 no line satisfies this, so the hidden cases need no branch of
      // their own.
      bool lit = line >= c.first && line <= c.last;
      EXPECT_EQ(pic.at(5 * cell_w + 3, 2 * cell_h + line), lit ? kGrey : kBlack) << "line " << line;
    }
  }
}

TEST(ScreenPicture, ShowsThePageTheDisplayStartsAt) {
  TempDir dir;
  Machine m;
  hide_cursor(m);
  Registers r;
  // Interrupt 10h function 05h selects the display page in AL. In 80 columns page 1 starts 0x1000
  // bytes into text memory, so the cell written there must appear at the top left.
  r.set_ah(0x05);
  r.set_al(1);
  m.intr(0x10, r);
  m.memory().write8(0xB8000 + 0x1000, 0xDB);
  m.memory().write8(0xB8000 + 0x1001, 0x0E);
  Picture pic = snap(m, dir);
  EXPECT_EQ(pic.at(0, 0), kYellow);
}

TEST(ScreenPicture, FortyColumnModesDoubleEveryPixelAcross) {
  TempDir dir;
  Machine m;
  bios_set_video_mode(m, 1);
  hide_cursor(m);
  put(m, 39, 0, 0xDB, 0x0E, 40);
  Picture pic = snap(m, dir);
  ASSERT_EQ(pic.width, 720);
  ASSERT_EQ(pic.height, 400);
  // The last of 40 cells starts at 39 * 9 * 2 = 702 and ends at 719, so 701 still belongs to its
  // neighbour.
  EXPECT_EQ(pic.at(701, 5), kBlack);
  EXPECT_EQ(pic.at(702, 5), kYellow);
  EXPECT_EQ(pic.at(719, 5), kYellow);
}

TEST(ScreenPicture, TwoColourGraphicsFromBothBanks) {
  TempDir dir;
  Machine m(MachineConfig{AdapterKind::cga});
  bios_set_video_mode(m, 6);
  m.memory().write8(0xB8000, 0xA5);               // line 0, pixels 0-7
  m.memory().write8(0xB8000 + 0x2000 + 1, 0x81);  // line 1, pixels 8-15
  m.memory().write8(0xB8000 + 80 + 79, 0x01);     // line 2, pixel 639
  Picture pic = snap(m, dir);
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 400);
  const char* line0 = "X.X..X.X........";
  const char* line1 = "........X......X";
  for (int x = 0; x < 16; ++x) {
    for (int dy = 0; dy < 2; ++dy) {  // every line shows twice
      EXPECT_EQ(pic.at(x, dy), line0[x] == 'X' ? kWhite : kBlack) << "pixel " << x;
      EXPECT_EQ(pic.at(x, 2 + dy), line1[x] == 'X' ? kWhite : kBlack) << "pixel " << x;
    }
  }
  EXPECT_EQ(pic.at(639, 4), kWhite);
  EXPECT_EQ(pic.at(638, 4), kBlack);
}

TEST(ScreenPicture, FourColourGraphicsUsePaletteOne) {
  for (uint8_t mode : {uint8_t{4}, uint8_t{5}}) {
    TempDir dir;
    Machine m(MachineConfig{AdapterKind::cga});
    bios_set_video_mode(m, mode);
    // Two bits make a pixel, the highest pair leftmost: 0x1B is 00 01 10 11.
    m.memory().write8(0xB8000 + 0x2000, 0x1B);  // line 1: colours 0, 1, 2, 3
    Picture pic = snap(m, dir);
    ASSERT_EQ(pic.width, 640);
    const Rgb expected[] = {kBlack, kLightCyan, kLightMagenta, kWhite};
    for (int p = 0; p < 4; ++p) {
      for (int d = 0; d < 4; ++d) {  // each pixel is 2 by 2
        EXPECT_EQ(pic.at(p * 2 + d % 2, 2 + d / 2), expected[p]) << "mode " << int{mode} << " pixel " << p;
      }
    }
    EXPECT_EQ(pic.at(0, 0), kBlack);
  }
}

// One pixel of a sixteen-colour mode, written as a driver does: write mode 2, the
// pixel's bit in the bit mask, a read to load the latches, the colour.
void paint(Machine& m, int x, int y, uint8_t colour) {
  int width = graphics_mode_info(m.video_mode())->width;
  m.out(port::kGraphicsIndex, graphics_controller::kMode);
  m.out(port::kGraphicsData, 2);
  m.out(port::kGraphicsIndex, graphics_controller::kBitMask);
  m.out(port::kGraphicsData, static_cast<uint8_t>(0x80 >> (x % 8)));
  auto at = 0xA0000 + static_cast<uint32_t>(y * width / 8 + x / 8);
  (void)m.memory().read8(at);
  m.memory().write8(at, colour);
}

TEST(ScreenPicture, SixteenColourGraphicsAtTheirOwnSize) {
  struct Case {
    AdapterKind adapter;
    uint8_t mode;
    int width, height;
  };
  const Case cases[] = {{AdapterKind::ega, 0x10, 640, 350},
                        {AdapterKind::vga, 0x10, 640, 350},
                        {AdapterKind::vga, 0x12, 640, 480}};
  for (const Case& c : cases) {
    TempDir dir;
    Machine m(MachineConfig{c.adapter});
    bios_set_video_mode(m, c.mode);
    // Pixels 0 and 1 share a byte, so the second write must leave the first pixel's colour alone,
    // which it does only if paint loaded the latches.
    paint(m, 0, 0, 4);
    paint(m, 1, 0, 9);
    paint(m, c.width - 1, c.height - 1, 14);
    paint(m, 320, c.height / 2, 15);
    Picture pic = snap(m, dir);
    std::string where = "mode " + std::to_string(c.mode);
    ASSERT_EQ(pic.width, c.width) << where;
    ASSERT_EQ(pic.height, c.height) << where;
    EXPECT_EQ(pic.at(0, 0), kRed) << where;
    EXPECT_EQ(pic.at(1, 0), kLightBlue) << where;
    // Black to the right and below shows that these modes are not doubled and that a line is as
    // long as paint assumes.
    EXPECT_EQ(pic.at(2, 0), kBlack) << where;
    EXPECT_EQ(pic.at(0, 1), kBlack) << where;
    EXPECT_EQ(pic.at(c.width - 1, c.height - 1), kYellow) << where;
    EXPECT_EQ(pic.at(320, c.height / 2), kWhite) << where;
  }
}

TEST(ScreenPicture, FailuresAreReportedAndLeaveFilesAlone) {
  TempDir dir;
  Machine m;
  std::string missing_dir = dir.file("no/such/dir/screen.png");
  std::string error = write_screen(m, missing_dir);
  EXPECT_NE(error.find("cannot write " + missing_dir), std::string::npos) << error;

  // A name taken by a directory: the write fails at the rename and leaves nothing beside it.
  std::filesystem::create_directory(dir.file("taken.png"));
  error = write_screen(m, dir.file("taken.png"));
  EXPECT_NE(error.find("cannot write " + dir.file("taken.png")), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.png")));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  // The directory itself is the one entry allowed; a second would be a temporary file left by the
  // failed save.
  EXPECT_EQ(entries, 1);

  // Without fonts a text screen cannot be drawn; a graphics screen needs none.
  TempDir no_fonts;
  std::string path = dir.file("text.png");
  EXPECT_EQ(write_screen_picture(m, path, no_fonts.path()),
            "cannot write " + path + ": no console font found; install console-setup-linux");
  EXPECT_FALSE(std::filesystem::exists(path));
  bios_set_video_mode(m, 6);
  // The same path and the same empty font folder now succeed, so the earlier failure came from the
  // text mode's need for a font.
  EXPECT_EQ(write_screen_picture(m, path, no_fonts.path()), "");
  EXPECT_EQ(read_png(path).width, 640);
}

TEST(ScreenPicture, RewritingReplacesTheEarlierPicture) {
  TempDir dir;
  Machine m;
  hide_cursor(m);
  // snap reads the file back at once, so `before` keeps the first picture after the second has
  // replaced it on disk.
  Picture before = snap(m, dir);
  put(m, 0, 0, 0xDB, 0x0C);
  Picture after = snap(m, dir);
  EXPECT_EQ(before.at(0, 0), kBlack);
  EXPECT_EQ(after.at(0, 0), kLightRed);
}

}  // namespace
}  // namespace pc
