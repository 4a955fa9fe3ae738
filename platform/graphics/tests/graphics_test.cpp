/*
 * Runs the graphics library on an emulated machine, for three adapters each in its best mode, and
 * compares what the screen shows with pixels worked out separately. The usual path is to build a
 * Rig, set a mode, draw through the library, read the screen back and compare it with a set built
 * from the reference line or the font. Expected pixels are in screen coordinates while drawing
 * calls take window coordinates, so the tests add the window's corner themselves. A fresh Rig for
 * each case keeps one case's screen and registers out of the next.
 */
#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/graphics/font8x8.h"
#include "platform/machine/bios/bios_video.h"
#include "platform/machine/graphics_pixels.h"
#include "platform/testing/line_reference.h"

namespace pc {
namespace {

// A machine with the graphics library on it; pixels are read back the way the
// display reads them, not through the library.
struct Rig {
  explicit Rig(AdapterKind adapter) : machine(MachineConfig{adapter}), g(machine) {}
  GraphicsPixels pixels() const { return read_graphics_pixels(machine).value(); }

  // Must stay declared before g: members are built in this order, and g keeps a reference to the
  // machine.
  Machine machine;
  Graphics g;
};

// What a mode must report once set. A max_colour of 1 also tells the tests that the mode has two
// colours, hence one plane and one bit a pixel.
struct ModeCase {
  AdapterKind adapter;
  GraphicsMode mode;
  int width, height, max_colour;
};
// Each adapter stands with the mode that detect picks for it, so start() and set_mode(c.mode) lead
// to the same screen.
const ModeCase kModes[] = {
    {AdapterKind::cga, GraphicsMode::cga_640x200, 640, 200, 1},
    {AdapterKind::ega, GraphicsMode::ega_640x350, 640, 350, 15},
    {AdapterKind::vga, GraphicsMode::vga_640x480, 640, 480, 15},
};
// The number is printed in decimal, so mode 12h shows up in a failure as "mode 18".
std::string name(const ModeCase& c) { return "mode " + std::to_string(static_cast<int>(c.mode)); }

using PixelSet = std::set<std::pair<int, int>>;

// The screen's lit pixels; every one must have `colour`.
PixelSet lit(const GraphicsPixels& p, int colour) {
  PixelSet out;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // Colour 0 counts as unlit. A caller can therefore pass 0 to check for a cleared screen: a
      // pixel of another colour then fails the comparison below and also makes the set non-empty.
      if (p.at(x, y) == 0) continue;
      EXPECT_EQ(p.at(x, y), colour) << "pixel " << x << "," << y;
      out.emplace(x, y);
    }
  }
  return out;
}

// Adds a line given in screen coordinates. The reference walks the whole line and the clip is
// applied pixel by pixel afterwards, so the result does not lean on the library's way of skipping
// steps. Pixels shared by several lines count once, as they do on the screen.
void add_line(PixelSet& set, int x1, int y1, int x2, int y2, const PixelRect& clip) {
  for (auto [x, y] : testing::textbook_line(x1, y1, x2, y2))
    if (clip.contains(x, y)) set.emplace(x, y);
}

TEST(Graphics, StartPicksTheAdaptersBestModeAndAMonochromeAdapterHasNone) {
  for (const ModeCase& c : kModes) {
    Rig r(c.adapter);
    EXPECT_EQ(Graphics::detect(r.machine), c.mode) << name(c);
    ASSERT_EQ(r.g.start(), GraphicsStatus::ok) << name(c);
    EXPECT_EQ(r.machine.video_mode(), static_cast<uint8_t>(c.mode));
    EXPECT_EQ(r.g.width(), c.width);
    EXPECT_EQ(r.g.height(), c.height);
    EXPECT_EQ(r.g.colour(), c.max_colour) << "drawing starts in the brightest colour";
    EXPECT_TRUE(lit(r.pixels(), 0).empty()) << "the screen starts cleared";
  }
  Rig mono(AdapterKind::mda);
  EXPECT_FALSE(Graphics::detect(mono.machine).has_value());
  EXPECT_EQ(mono.g.start(), GraphicsStatus::no_adapter);
  EXPECT_EQ(mono.g.status(), GraphicsStatus::no_adapter);
  EXPECT_EQ(graphics_status_text(mono.g.status()), "no graphics adapter found");
  EXPECT_EQ(mono.machine.video_mode(), 7);
  // Drawing without a mode replaces the earlier no_adapter report, since status() holds only the
  // last one.
  mono.g.line(0, 0, 10, 10);
  EXPECT_EQ(mono.g.status(), GraphicsStatus::not_started);

  Rig ega(AdapterKind::ega);
  // A marker in the first text cell: a mode set would clear it, so finding it later shows that the
  // refusal came before the machine was touched.
  ega.machine.memory().write8(0xB8000, 'Q');
  EXPECT_EQ(ega.g.set_mode(GraphicsMode::vga_640x480), GraphicsStatus::mode_not_available);
  EXPECT_EQ(ega.machine.video_mode(), 3);
  EXPECT_EQ(ega.machine.memory().read8(0xB8000), 'Q') << "a refused mode leaves the text screen";
}

TEST(Graphics, LinesAreTheTextbookPixelsAndAreCutAtEveryEdgeOfTheWindow) {
  struct Line {
    int x1, y1, x2, y2;
  };
  // In window coordinates of the window (100, 50)-(300, 150): inside, and across
  // the left, right, top and bottom edges and a corner.
  const Line lines[] = {{10, 10, 150, 60}, {-50, 20, 40, 30},  {180, 5, 260, 90},   {60, -30, 80, 40},
                        {20, 80, 30, 140}, {-9, -9, 210, 110}, {200, 100, 200, 100}};
  for (const ModeCase& c : kModes) {
    Rig r(c.adapter);
    ASSERT_EQ(r.g.set_mode(c.mode), GraphicsStatus::ok);
    ASSERT_EQ(r.g.set_window(100, 50, 300, 150), GraphicsStatus::ok);
    // Colour 12 is 1100 in binary, so two planes are set and two stay clear; a plane left out or
    // mixed up changes the colour read back.
    r.g.set_colour(c.max_colour == 1 ? 1 : 12);
    PixelSet expected;
    PixelRect window{100, 50, 300, 150};
    for (const Line& l : lines) {
      // The library gets window coordinates and the reference gets the same line moved by (100,
      // 50). The line (-50, 20)-(40, 30) is (50, 70)-(140, 80) on the screen and must start to
      // show at x = 100.
      r.g.line(static_cast<int16_t>(l.x1), static_cast<int16_t>(l.y1), static_cast<int16_t>(l.x2),
               static_cast<int16_t>(l.y2));
      add_line(expected, l.x1 + 100, l.y1 + 50, l.x2 + 100, l.y2 + 50, window);
    }
    // The whole screen is compared, so a pixel drawn outside the window fails as surely as one
    // missing inside it.
    EXPECT_EQ(lit(r.pixels(), c.max_colour == 1 ? 1 : 12), expected) << name(c);
  }
}

TEST(Graphics, AWindowMustFitTheScreen) {
  Rig r(AdapterKind::cga);
  r.g.set_mode(GraphicsMode::cga_640x200);
  // Corners are inclusive, so 639 is still a valid right edge on a screen 640 wide. The left edge,
  // 513, is not a multiple of 8.
  ASSERT_EQ(r.g.set_window(513, 10, 639, 30), GraphicsStatus::ok);
  // One column off the left, one past the right (640), one row past the bottom (200), then swapped
  // corners in x and in y.
  for (auto [x1, y1, x2, y2] : {std::array<int16_t, 4>{-1, 0, 10, 10},
                                {0, 0, 640, 10},
                                {0, 0, 10, 200},
                                {20, 0, 10, 10},
                                {0, 20, 10, 10}}) {
    EXPECT_EQ(r.g.set_window(x1, y1, x2, y2), GraphicsStatus::invalid_window)
        << x1 << "," << y1 << "," << x2 << "," << y2;
    // No refused window begins at 513, so a call that stored its first corner before refusing
    // would show here.
    EXPECT_EQ(r.g.window().x1, 513);
  }
}

// Every pixel of a 14x8 rectangle gets a colour of its own position.
void draw_pattern(Graphics& g, int left, int top, int colours) {
  // With sixteen colours, steps of 3 give the 14 pixels of a row 14 different colours, so a
  // shifted or mirrored row is noticed. With two colours the formula comes down to a checkerboard.
  // The top-left pixel has colour 1 in both.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 14; ++x)
      g.put_pixel(static_cast<int16_t>(left + x), static_cast<int16_t>(top + y),
                  (x * 3 + y * 5 + 1) % colours);
}

TEST(Graphics, PicturesGoBottomRowFirstAndComeBackThePixelsTheyTook) {
  for (const ModeCase& c : kModes) {
    Rig r(c.adapter);
    r.g.set_mode(c.mode);
    int colours = c.max_colour + 1;
    draw_pattern(r.g, 30, 40, colours);
    // Fourteen pixels take 2 bytes a plane, so the picture has 6 + 2 * 8 = 22 bytes in the
    // two-colour mode and 6 + 2 * 4 * 8 = 70 in the others.
    std::vector<uint8_t> picture(r.g.picture_size(30, 40, 43, 47));
    ASSERT_EQ(r.g.get_picture(43, 47, 30, 40, picture), GraphicsStatus::ok) << name(c);  // corners either way
    std::optional<PictureHeader> h = read_picture_header(picture);
    EXPECT_EQ(h->bits_per_pixel, colours == 2 ? 1 : 4) << name(c);
    EXPECT_EQ(h->width, 14);
    EXPECT_EQ(h->height, 8);
    EXPECT_EQ(picture.size(), picture_bytes(*h));
    // The first stored row is the bottom row: its first pixel's plane-0 bit is
    // bit 7 of byte 6.
    int bottom_left = (0 * 3 + 7 * 5 + 1) % colours;
    // The bottom-left colour is 36 % 16 = 4 or 36 % 2 = 0, whose lowest bit is 0. The top row
    // begins with colour 1, so a picture stored top row first would fail here.
    EXPECT_EQ((picture[6] >> 7) & 1, bottom_left & 1) << name(c);

    // Put it elsewhere with its bottom-left pixel at (200, 107): the same pixels.
    ASSERT_EQ(r.g.put_picture(200, 107, picture), GraphicsStatus::ok);
    // With the bottom row at 107, the eight rows start at 100. The source began at x = 30, inside
    // a byte, and the copy begins at 200, on a byte boundary, so the bits have to be shifted on
    // the way.
    GraphicsPixels p = r.pixels();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 14; ++x)
        ASSERT_EQ(p.at(200 + x, 100 + y), p.at(30 + x, 40 + y)) << name(c) << " pixel " << x << "," << y;
    std::vector<uint8_t> again(picture.size());
    ASSERT_EQ(r.g.get_picture(200, 100, 213, 107, again), GraphicsStatus::ok);
    // Whole buffers are compared, which takes in the header and the two spare bits at the end of
    // each row.
    EXPECT_EQ(again, picture) << name(c);
  }
}

// A solid picture put across each edge of the window covers exactly the part
// inside it; the screen outside the window keeps its pattern.
TEST(Graphics, PutIsCutAtEveryEdgeOfTheWindow) {
  struct Case {
    const char* edge;
    int16_t x, y;  // bottom-left, window coordinates
  };
  // The window is 201 by 101 and the picture 14 by 8. At "left" columns 0 to 8 remain, at "right"
  // 195 to 200, at "top" rows 0 to 3 and at "bottom" 97 to 100. The last two cases show nothing,
  // and "far left" uses the lowest 16-bit value to try the arithmetic of the cut.
  const Case cases[] = {{"left", -5, 20},        {"right", 195, 20},   {"top", 50, 3},
                        {"bottom", 50, 104},     {"corner", -10, 103}, {"beyond", 300, 300},
                        {"far left", -32768, 20}};
  for (const ModeCase& c : kModes) {
    for (const Case& k : cases) {
      Rig r(c.adapter);
      r.g.set_mode(c.mode);
      r.g.set_colour(c.max_colour);
      // Stripes everywhere, then an empty window (100, 50)-(300, 150).
      for (int16_t y = 0; y < 200; y += 2) r.g.line(0, y, 639, y);
      std::vector<uint8_t> blank(r.g.picture_size(0, 0, 200, 100));
      // The area is blanked with lines of colour 0 while the window is still the whole screen, so
      // these coordinates are screen ones. The window is set only afterwards.
      r.g.set_colour(0);
      for (int16_t y = 50; y <= 150; ++y) r.g.line(100, y, 300, y);
      r.g.set_colour(c.max_colour);
      ASSERT_EQ(r.g.set_window(100, 50, 300, 150), GraphicsStatus::ok);
      // Every plane's bits are set, which makes each pixel the mode's brightest colour; the header
      // then overwrites the first six bytes.
      std::vector<uint8_t> solid(r.g.picture_size(0, 0, 13, 7), 0xFF);
      write_picture_header(solid, PictureHeader{static_cast<uint16_t>(c.max_colour == 1 ? 1 : 4), 14, 8});
      ASSERT_EQ(r.g.put_picture(k.x, k.y, solid), GraphicsStatus::ok);
      GraphicsPixels p = r.pixels();
      for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 640; ++x) {
          bool in_window = x >= 100 && x <= 300 && y >= 50 && y <= 150;
          // The subtractions turn screen pixels into window coordinates. Since k.y is the bottom
          // row, the picture covers rows k.y - 7 to k.y.
          bool in_picture = x - 100 >= k.x && x - 100 < k.x + 14 && y - 50 <= k.y && y - 50 > k.y - 8;
          int expected = in_window ? (in_picture ? c.max_colour : 0) : (y % 2 == 0 ? c.max_colour : 0);
          ASSERT_EQ(p.at(x, y), expected) << name(c) << " " << k.edge << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST(Graphics, GetIsCutToTheWindowAndABadPictureOrBufferIsRefused) {
  Rig r(AdapterKind::vga);
  r.g.set_mode(GraphicsMode::vga_640x480);
  r.g.set_window(100, 50, 300, 150);
  // Of the 20 columns and 20 rows asked for, -10 to -1 lie outside the window, which leaves the 10
  // by 10 checked below.
  std::vector<uint8_t> picture(r.g.picture_size(-10, -10, 9, 9));
  ASSERT_EQ(r.g.get_picture(-10, -10, 9, 9, picture), GraphicsStatus::ok);
  EXPECT_EQ(read_picture_header(picture)->width, 10);
  EXPECT_EQ(read_picture_header(picture)->height, 10);
  // Six bytes are enough here: a rectangle wholly outside the window gives a header of width 0 and
  // no rows.
  std::vector<uint8_t> nothing(6);
  ASSERT_EQ(r.g.get_picture(500, 500, 600, 600, nothing), GraphicsStatus::ok);
  EXPECT_EQ(read_picture_header(nothing)->width, 0);

  // Ten by ten pixels need 6 + 2 * 4 * 10 = 86 bytes. The 0xEE filling shows whether the refused
  // get wrote even a header.
  std::vector<uint8_t> small(10, 0xEE);
  EXPECT_EQ(r.g.get_picture(0, 0, 9, 9, small), GraphicsStatus::buffer_too_small);
  EXPECT_EQ(small, std::vector<uint8_t>(10, 0xEE));

  // Headers that promise more than the bytes hold, or the two-colour mode's pixels.
  std::vector<uint8_t> claims(6);
  write_picture_header(claims, PictureHeader{4, 65535, 65535});
  EXPECT_EQ(r.g.put_picture(0, 0, claims), GraphicsStatus::bad_picture);
  // The length agrees with the header, 2 bytes for each of 8 rows, so the refusal can only come
  // from the pixel size.
  std::vector<uint8_t> mono(6 + 8 * 2);
  write_picture_header(mono, PictureHeader{1, 14, 8});
  EXPECT_EQ(r.g.put_picture(0, 0, mono), GraphicsStatus::bad_picture);
  // Fewer bytes than a header, so there is no size to read at all.
  EXPECT_EQ(r.g.put_picture(0, 0, std::span<const uint8_t>{}), GraphicsStatus::bad_picture);
  EXPECT_TRUE(lit(r.pixels(), 15).empty());
}

TEST(Graphics, TextIsTheEightByEightFontAtTheCursorAndIsCutToo) {
  for (const ModeCase& c : kModes) {
    Rig r(c.adapter);
    r.g.set_mode(c.mode);
    r.g.set_text_cursor(1, 1);
    r.g.write_text("AB");
    // After two characters the cursor stands in the third cell, so C must appear at x = 16.
    r.g.write_text("C");  // the cursor moved on
    r.g.set_window(300, 100, 339, 199);
    // D starts at screen x = 300 - 4 = 296, so its columns 300 to 303 show and E follows at 304.
    r.g.text_at(-4, 0, "DE");  // half of the D is left of the window
    // H starts at screen row 96, so only its rows 100 to 103 show.
    r.g.text_at(16, -4, "H");  // its top half is above the window: cut, not dropped
    GraphicsPixels p = r.pixels();
    PixelSet expected;
    // Collects a glyph's set pixels straight from the font table, where bit 7 of a row is the
    // leftmost pixel, and keeps those inside the clip.
    auto glyph = [&](char ch, int left, int top, const PixelRect& clip) {
      for (int row = 0; row < 8; ++row)
        for (int b = 0; b < 8; ++b)
          if ((font8x8_row(static_cast<uint8_t>(ch), row) >> (7 - b)) & 1 &&
              clip.contains(left + b, top + row))
            expected.emplace(left + b, top + row);
    };
    PixelRect screen{0, 0, 639, c.height - 1};
    glyph('A', 0, 0, screen);
    glyph('B', 8, 0, screen);
    glyph('C', 16, 0, screen);
    glyph('D', 296, 100, PixelRect{300, 100, 339, 199});
    glyph('E', 304, 100, PixelRect{300, 100, 339, 199});
    glyph('H', 316, 96, PixelRect{300, 100, 339, 199});
    EXPECT_EQ(lit(p, c.max_colour), expected) << name(c);
    // Without this a blank font would pass, as two empty sets are equal.
    EXPECT_GT(expected.size(), 40u) << "the font has glyphs";
  }
}

// The whole text memory, the cursors and the shape come back as they were.
TEST(Graphics, CloseGivesBackTheTextScreenExactly) {
  for (const ModeCase& c : kModes) {
    Rig r(c.adapter);
    uint32_t size = text_memory_bytes(c.adapter);
    for (uint32_t i = 0; i < size; ++i)
      r.machine.memory().write8(0xB8000 + i, static_cast<uint8_t>(i * 7 + 3));
    // Two pages get different cursors, so that putting one page's position back on both would be
    // noticed.
    bios_set_cursor(r.machine, 17, 9, 0);
    bios_set_cursor(r.machine, 3, 4, 1);
    bios_set_cursor_shape(r.machine, 0x00, 0x07);
    std::vector<uint8_t> before(r.machine.memory().data() + 0xB8000,
                                r.machine.memory().data() + 0xB8000 + size);
    // This first mode set is the one that must save the text screen; by the second the text is
    // already gone, and saving again would overwrite the good copy.
    r.g.start();
    r.g.line(0, 0, 639, 199);
    r.g.set_mode(c.mode);  // a second mode set keeps the first text screen
    r.g.text_at(0, 0, "x");
    r.g.close();
    EXPECT_EQ(r.machine.video_mode(), 3) << name(c);
    std::vector<uint8_t> after(r.machine.memory().data() + 0xB8000,
                               r.machine.memory().data() + 0xB8000 + size);
    EXPECT_EQ(after, before) << name(c);
    EXPECT_EQ(bios_cursor(r.machine, 0).column, 17);
    EXPECT_EQ(bios_cursor(r.machine, 0).row, 9);
    EXPECT_EQ(bios_cursor(r.machine, 1).column, 3);
    // The BIOS's record of the cursor is not enough: the display controller must point at the cell
    // too, 9 * 80 + 17 = 737 on page 0.
    EXPECT_EQ(r.machine.crtc().cursor_location(), 9 * 80 + 17);
    EXPECT_EQ(r.machine.crtc().cursor_start(), 0x00);
    EXPECT_FALSE(r.g.active());
    r.g.line(0, 0, 10, 10);
    EXPECT_EQ(r.g.status(), GraphicsStatus::not_started);
    // The copy was taken before the refused line, so equality shows that drawing after close
    // leaves the text memory alone.
    EXPECT_EQ(after, std::vector<uint8_t>(r.machine.memory().data() + 0xB8000,
                                          r.machine.memory().data() + 0xB8000 + size));
  }
}

// The standard curve graph's example: axes and the polyline through its four
// points, and its prompt at (0, 320), which only the taller screens show.
TEST(Graphics, TheCurveGraphsPolylineAndAxesInEachMode) {
  const int points[][2] = {{3, 187}, {71, 143}, {140, 99}, {209, 55}};
  for (const ModeCase& c : kModes) {
    Rig r(c.adapter);
    ASSERT_EQ(r.g.start(), GraphicsStatus::ok);
    r.g.line(0, 0, 0, 190);
    r.g.line(0, 190, 320, 190);
    // Four points make three segments. The inner points are drawn twice, which the pixel set
    // counts once.
    for (int i = 0; i + 1 < 4; ++i)
      r.g.line(static_cast<int16_t>(points[i][0]), static_cast<int16_t>(points[i][1]),
               static_cast<int16_t>(points[i + 1][0]), static_cast<int16_t>(points[i + 1][1]));
    // Noted before the prompt is drawn and compared after it: the value must change just where row
    // 320 is on the screen, so the 200-line mode must see no write at all.
    uint64_t writes = r.machine.memory().generation();
    r.g.text_at(0, 320, "==== PRESS ANY KEY TO CONTINUE ========");
    bool visible = c.height > 320;
    EXPECT_EQ(r.machine.memory().generation() != writes, visible) << name(c);

    PixelSet expected;
    PixelRect screen{0, 0, 639, c.height - 1};
    add_line(expected, 0, 0, 0, 190, screen);
    add_line(expected, 0, 190, 320, 190, screen);
    for (int i = 0; i + 1 < 4; ++i)
      add_line(expected, points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], screen);
    PixelSet shown = lit(r.pixels(), c.max_colour);
    PixelSet graph, prompt;
    // The axes and curve go no lower than row 190 and the prompt starts at 320, so the row alone
    // tells them apart.
    for (auto px : shown) (px.second < 320 ? graph : prompt).insert(px);
    EXPECT_EQ(graph, expected) << name(c);
    // The corner points are checked by their own numbers too, independently of the reference line.
    for (auto [x, y] : {std::pair{3, 187}, {71, 143}, {140, 99}, {209, 55}})
      EXPECT_TRUE(graph.count({x, y})) << x << "," << y;
    EXPECT_EQ(prompt.empty(), !visible) << name(c);
    r.g.close();
    EXPECT_EQ(r.machine.video_mode(), 3);
  }
}

// Hostile arguments: nothing is written outside the mode's video memory (and
// under the sanitizers nothing is read past a picture's bytes).
TEST(Graphics, NoArgumentsWriteOutsideVideoMemory) {
  for (const ModeCase& c : kModes) {
    Rig r(c.adapter);
    r.g.set_mode(c.mode);
    bool planar = c.mode != GraphicsMode::cga_640x200;
    // The ends are exclusive: 64 KB from A0000 for the planes, 16 KB from B8000 for the CGA.
    uint32_t begin = planar ? 0xA0000 : 0xB8000, end = planar ? 0xB0000 : 0xBC000;
    // The BIOS data area is the machine's own: its timer counts ticks there.
    int strays = 0;
    // The watch is set after the mode set, so it counts the drawing calls' writes and not those of
    // the mode change.
    r.machine.memory().set_write_watch(0, Memory::kSize, [&](uint32_t at) {
      bool bios_data = at >= bda::kBase && at < bda::kBase + 0x100;
      strays += !bios_data && (at < begin || at >= end);
    });
    // The 16-bit extremes, the first and last column, and values just past them. The nested loops
    // below try all 49 pairs.
    const int16_t far[] = {-32768, -641, -1, 0, 639, 640, 32767};
    uint16_t bits = planar ? 4 : 1;
    // Nine pixels need a second byte a plane of which one bit is used, so the picture has 8 bytes
    // in the two-colour mode and 14 in the others.
    std::vector<uint8_t> small(6 + 2 * bits);
    write_picture_header(small, PictureHeader{bits, 9, 1});
    // With the whole screen as the window, then with a small one for pictures taken
    // from far corners (which the window cuts down to its own size).
    for (int16_t a : far) {
      for (int16_t b : far) {
        r.g.line(a, b, b, a);
        // Colour 15 is beyond the two-colour mode's range, which adds an out-of-range colour to
        // the far coordinates.
        r.g.put_pixel(a, b, 15);
        r.g.text_at(a, b, "Far away");
        r.g.put_picture(a, b, small);
        r.g.set_text_cursor(a, b);
        r.g.write_text("still far");
      }
    }
    ASSERT_EQ(r.g.set_window(100, 50, 179, 89), GraphicsStatus::ok);
    // The window is 80 by 40 and a get is cut to it, so a buffer for the full window holds
    // whatever the far corners leave.
    std::vector<uint8_t> picture(r.g.picture_size(0, 0, 79, 39));
    for (int16_t a : far) {
      for (int16_t b : far) {
        r.g.get_picture(a, b, b, a, picture);
        r.g.put_picture(a, b, picture);
      }
    }
    // A bare header that promises about 2 GB in the sixteen-colour modes.
    std::vector<uint8_t> huge(6);
    write_picture_header(huge, PictureHeader{bits, 65535, 65535});
    r.g.put_picture(0, 0, huge);
    EXPECT_EQ(strays, 0) << name(c);
  }
}

}  // namespace
}  // namespace pc
