/*
 * Calls the library's drawing, paging, scrolling, string, keyboard, status line, cursor and sound
 * routines and checks the result in the simulated machine: video memory, BIOS data, CRTC and
 * speaker. Coordinates start at 1, and the drawing calls take the attribute before the text or
 * character. An invalid argument makes the library beep twice, show a message in row 25 and wait
 * for Esc, so a test must queue that key before the call. With no Esc left in the script the wait
 * throws ScriptEnd, which leaves the message on the screen where it can be read.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/testing/table_case.h"
#include "screenlib/tests/screenlib_fixture.h"

namespace screenlib {
namespace {

using testing::LibFixture;

TEST(Startup, ColourAndMonochrome) {
  struct Case {
    pc::AdapterKind adapter;
    bool colour;
    uint16_t seg, pages;
  };
  // Both colour adapters have pages 0 to 3 at segment 0xB800; the monochrome one has pages 0 to 6
  // at 0xB000.
  const Case cases[] = {{pc::AdapterKind::vga, true, 0xB800, 4},
                        {pc::AdapterKind::cga, true, 0xB800, 4},
                        {pc::AdapterKind::mda, false, 0xB000, 7}};
  for (const Case& c : cases) {
    PC_CASE(pc::adapter_name(c.adapter));
    LibFixture f(c.adapter);
    EXPECT_EQ(f.lib.ColorCard, c.colour);
    EXPECT_EQ(f.lib.VideoSeg, c.seg);
    EXPECT_EQ(f.lib.ScreenOrigin.seg, c.seg);
    EXPECT_EQ(f.lib.PageCount, c.pages);
    // Special keys are 256 plus the scan code, so 324 is F10 (scan code 68); 27 is Esc.
    EXPECT_EQ(f.lib.Confirm, 324);
    EXPECT_EQ(f.lib.Cancel, 27);
    EXPECT_FALSE(f.lib.KeyMapOn);
    EXPECT_EQ(f.lib.LastKey, 13);
  }
}

TEST(Cells, WrttxtWrapsWrtchrAndWrtatr) {
  LibFixture f;
  f.fill_screen('.', 7);
  // Six characters fit in columns 75 to 80, and the remaining "gh" continues at column 1 of row 2.
  f.lib.Wrttxt(75, 1, 0x1E, "abcdefgh");
  EXPECT_EQ(f.text(75, 1, 6), "abcdef");
  EXPECT_EQ(f.text(1, 2, 2), "gh");
  EXPECT_EQ(f.attr_at(2, 2), 0x1E);
  f.lib.Wrttxt(1, 3, 7, std::string(100, 'x'));
  EXPECT_EQ(f.char_at(80, 3), 'x');
  EXPECT_EQ(f.char_at(1, 4), '.');   // cut to 80 characters
  f.lib.Wrtchr(5, 5, 0x170, 0x141);  // low bytes only
  EXPECT_EQ(f.char_at(5, 5), 0x41);
  EXPECT_EQ(f.attr_at(5, 5), 0x70);
  // Recolours columns 75 to 77 and leaves their characters alone; column 78 keeps the 0x1E of the
  // earlier write.
  f.lib.Wrtatr(75, 1, 0x4F, 3);
  EXPECT_EQ(f.text(75, 1, 3), "abc");
  EXPECT_EQ(f.attr_at(77, 1), 0x4F);
  EXPECT_EQ(f.attr_at(78, 1), 0x1E);
  // The console cursor never moves.
  EXPECT_EQ(f.console.where_x(), 1);
  EXPECT_EQ(f.console.where_y(), 1);
}

TEST(Cells, PlacesOutsideVideoMemoryAreNotWritten) {
  LibFixture f;
  // Collects the memory bytes that lie outside the four 4096-byte text pages, so that a stray
  // write anywhere else shows up as a difference between two snapshots.
  auto outside = [&] {
    std::string s;
    for (uint32_t a = 0; a < pc::Memory::kSize; ++a)
      if (a < f.video() || a >= f.video() + 4 * 4096) s += static_cast<char>(f.machine.memory().read8(a));
    return s;
  };
  std::string before = outside();
  f.lib.Wrtchr(0, 1, 7, 'X');  // one cell before the screen
  f.lib.Wrttxt(1, 0, 7, "row zero");
  // Row 65535 gives byte offset 65534 * 160 + 158, far past the pages; reduced to 16 bits it is
  // 65374, which is still outside them.
  f.lib.Wrtchr(80, 65535, 7, 'X');
  f.lib.Wrtatr(1, 0, 0x4F, 80);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both memory images.
  EXPECT_TRUE(outside() == before);
}

TEST(Pages, SaveAndLoad) {
  LibFixture f;
  for (uint16_t y = 1; y <= 25; ++y)
    for (uint16_t x = 1; x <= 80; ++x)
      f.lib.Wrtchr(x, y, static_cast<uint16_t>(x + y), static_cast<uint16_t>('A' + (x * y) % 26));
  // Two bytes a cell in row order, so the character of (x, y) is at ((y - 1) * 80 + x - 1) * 2.
  std::string before;
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x)
      before += {static_cast<char>(f.char_at(x, y)), static_cast<char>(f.attr_at(x, y))};
  f.lib.SavePic(1, 1, 80, 25, 3);
  // Wipes the screen so that the pattern can only come back from page 3.
  f.fill_screen('.', 7);
  f.lib.LoadPic(1, 1, 80, 25, 3);
  std::string after;
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x)
      after += {static_cast<char>(f.char_at(x, y)), static_cast<char>(f.attr_at(x, y))};
  EXPECT_EQ(after, before);

  // A part of the screen: only that rectangle comes back.
  f.lib.SavePic(10, 5, 20, 6, 1);
  f.fill_screen('.', 7);
  f.lib.LoadPic(10, 5, 20, 6, 1);
  // (10,5) and (20,6) are opposite corners of the rectangle; the dots checked next lie just left
  // of it, right of it and below it.
  EXPECT_EQ(f.char_at(10, 5), before[(4 * 80 + 9) * 2]);
  EXPECT_EQ(f.char_at(20, 6), before[(5 * 80 + 19) * 2]);
  EXPECT_EQ(f.char_at(9, 5), '.');
  EXPECT_EQ(f.char_at(21, 6), '.');
  EXPECT_EQ(f.char_at(10, 7), '.');
}

// A rectangle reaching past column 80 is cut there in both directions: nothing
// spills into the start of the next row of the page or of the screen.
TEST(Pages, RectanglesAreCutAtColumn80) {
  LibFixture f;
  uint32_t page1 = f.video() + kPageBytes;
  // Steps by two bytes, so only characters change and the attributes of page 1 stay as they were.
  auto fill_page1 = [&](uint8_t ch) {
    for (uint32_t i = 0; i < 4000; i += 2) f.machine.memory().write8(page1 + i, ch);
  };
  auto page1_char = [&](int x, int y) {
    return f.machine.memory().read8(page1 + static_cast<uint32_t>((y - 1) * 160 + (x - 1) * 2));
  };
  f.fill_screen('S', 7);
  fill_page1('P');
  // Columns 70 to 90 are 21 cells, of which 11 fit. Uncut, the other ten would land in columns 1
  // to 10 of row 6, so the check below covers those and one more.
  f.lib.SavePic(70, 5, 90, 5, 1);
  EXPECT_EQ(page1_char(70, 5), 'S');
  EXPECT_EQ(page1_char(80, 5), 'S');
  for (int x = 1; x <= 11; ++x) EXPECT_EQ(page1_char(x, 6), 'P') << "page 1 column " << x;

  // The save put 'S' cells into page 1; refilling it makes every character the load brings back a
  // 'P'.
  fill_page1('P');
  f.lib.LoadPic(70, 24, 90, 24, 1);
  EXPECT_EQ(f.char_at(70, 24), 'P');
  EXPECT_EQ(f.char_at(80, 24), 'P');
  for (int x = 1; x <= 11; ++x) EXPECT_EQ(f.char_at(x, 25), 'S') << "screen column " << x;
}

TEST(Pages, SnowFreeCopiesOnCga) {
  LibFixture f(pc::AdapterKind::cga);
  ASSERT_TRUE(f.console.check_snow());
  f.fill_screen('x', 7);
  // The baseline follows fill_screen, so only the copies to page 2 and back are measured.
  uint64_t snow = f.machine.snow_writes();
  f.lib.SavePic(1, 1, 80, 25, 2);
  f.lib.LoadPic(1, 1, 80, 25, 2);
  EXPECT_EQ(f.machine.snow_writes(), snow);
  EXPECT_EQ(f.char_at(80, 25), 'x');
  EXPECT_TRUE(f.machine.interrupts_enabled());
}

TEST(Pages, PutScreenShowsAnImageInTheModesMemory) {
  struct Case {
    pc::AdapterKind adapter;
    uint32_t memory;
  };
  const Case cases[] = {{pc::AdapterKind::vga, 0xB8000}, {pc::AdapterKind::mda, 0xB0000}};
  for (const Case& c : cases) {
    PC_CASE(pc::adapter_name(c.adapter));
    LibFixture f(c.adapter);
    std::array<uint8_t, kScreenBytes> image{};
    // Because 7 is odd, 256 consecutive bytes all differ, and an image shifted by a few bytes
    // would not match.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
    f.lib.PutScreen(image.data());
    // Reads physical addresses directly, so the check does not depend on the segment the library
    // or the fixture believes in.
    for (uint32_t i = 0; i < kScreenBytes; ++i)
      ASSERT_EQ(f.machine.memory().read8(c.memory + i), image[i]) << i;
  }
}

TEST(Pages, InvalidPagesAreReported) {
  struct Case {
    pc::AdapterKind adapter;
    uint16_t page;
    bool refused;
  };
  // The last valid page is one less than the page count: 3 on the colour adapter and 6 on the
  // monochrome one.
  const Case cases[] = {{pc::AdapterKind::vga, 3, false},
                        {pc::AdapterKind::vga, 4, true},
                        {pc::AdapterKind::mda, 6, false},
                        {pc::AdapterKind::mda, 7, true}};
  for (const Case& c : cases) {
    PC_CASE(c.page, pc::adapter_name(c.adapter));
    LibFixture f(c.adapter);
    // One Esc for the report from SavePic and one for the report from LoadPic. Each report sounds
    // two tones, hence 2 and then 4 in the refused cases.
    f.type("<Esc><Esc>");
    f.lib.Wrtchr(1, 2, 7, 'S');
    f.lib.SavePic(1, 2, 1, 2, c.page);
    EXPECT_EQ(f.tones_of(640), c.refused ? 2u : 0u);
    f.lib.LoadPic(1, 2, 1, 2, c.page);
    EXPECT_EQ(f.tones_of(640), c.refused ? 4u : 0u);
  }
  LibFixture f;
  // An empty script ends the wait at once, before the message is blanked again.
  f.type("");
  EXPECT_THROW(f.lib.SavePic(1, 1, 80, 25, 65535), pc::ScriptEnd);
  EXPECT_EQ(f.text(8, 25, 41), "Invalid page in call to SavePic procedure");
}

TEST(Scrolling, WindowsAndBlanks) {
  LibFixture f;
  // Gives row y the letter 'a' + y, so a letter tells which row a line came from.
  for (int y = 1; y <= 25; ++y)
    f.lib.Wrttxt(1, static_cast<uint16_t>(y), 7, std::string(80, static_cast<char>('a' + y)));
  // Direction 6 moves the window up: row 2 takes row 3, row 23 takes row 24, and the freed row 24
  // is blanked in the given attribute. Row 25 is outside the window and stays.
  f.lib.Scroll(6, 1, 2, 80, 24, 1, 0x1F);
  EXPECT_EQ(f.char_at(1, 2), 'a' + 3);
  EXPECT_EQ(f.char_at(80, 23), 'a' + 24);
  EXPECT_EQ(f.char_at(1, 24), ' ');
  EXPECT_EQ(f.attr_at(1, 24), 0x1F);
  EXPECT_EQ(f.char_at(1, 25), 'a' + 25);
  // Direction 7 moves down: row 1 becomes blank in columns 1 to 10 and its letter appears in row
  // 2.
  f.lib.Scroll(7, 1, 1, 10, 3, 1, 7);
  EXPECT_EQ(f.char_at(1, 1), ' ');
  EXPECT_EQ(f.char_at(1, 2), 'a' + 1);
  // A count of 0 blanks the whole window instead of moving it.
  f.lib.Scroll(6, 1, 25, 55, 25, 0, 7);
  EXPECT_EQ(f.text(1, 25, 55), std::string(55, ' '));
  EXPECT_EQ(f.char_at(56, 25), 'a' + 25);

  f.type("");
  EXPECT_THROW(f.lib.Scroll(5, 1, 1, 80, 25, 0, 7), pc::ScriptEnd);
  EXPECT_EQ(f.text(8, 25, 45), "Invalid direction in call to Scroll procedure");
}

TEST(Strings, SpaceAndInspect) {
  EXPECT_EQ(ScreenLib::Space(0), "");
  EXPECT_EQ(ScreenLib::Space(3), "   ");
  // The length is capped at one screen row.
  EXPECT_EQ(ScreenLib::Space(500).size(), 80u);
  struct Case {
    const char* in;
    const char* out;
  };
  // Only leading blanks are removed; a trailing blank stays, and a string of blanks becomes empty.
  const Case cases[] = {{"   12", "12"}, {"12 ", "12 "}, {"", ""}, {"    ", ""}, {" a b", "a b"}};
  for (const Case& c : cases) {
    PC_CASE(c.in);
    BoundedString s{20, c.in};
    ScreenLib::Inspect(s);
    EXPECT_EQ(s.bytes, c.out);
  }
}

TEST(Strings, ShortStringRoundTrip) {
  uint8_t pascal[11] = {200, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};  // a lying length byte
  // The length byte claims 200 characters but the array holds ten, so the capacity passed in must
  // limit the copy.
  BoundedString s = BoundedString::from_short_string(pascal, 10);
  EXPECT_EQ(s.max, 10);
  EXPECT_EQ(s.bytes, "abcdefghij");
  // Assigning 13 characters to a string of capacity 10 keeps the first ten, ending in '6'.
  s.assign("xyz0123456789");
  EXPECT_EQ(s.bytes, "xyz0123456");
  uint8_t back[11] = {};
  s.to_short_string(back);
  // Byte 0 holds the length and the text starts at byte 1, so the last character is in byte 10.
  EXPECT_EQ(back[0], 10);
  EXPECT_EQ(back[10], '6');
}

TEST(Keyboard, GetKeyCodes) {
  LibFixture f;
  f.type("a<Enter><F1><Alt-F10><Alt-F1><Up><Ins>");
  // Plain keys return their ASCII code and the others 256 plus the scan code: F1 is 256 + 59 = 315
  // and Up is 256 + 72 = 328.
  const uint16_t expected[] = {97, 13, 315, 369, 360, 328, 338};
  for (uint16_t k : expected) EXPECT_EQ(f.lib.GetKey(), k);
}

TEST(Keyboard, BiosKeyFunctions) {
  LibFixture f;
  f.type("a");
  // Function 1 only polls: the zero flag stays set while no key is waiting, and the key remains
  // for function 0 to take.
  while (f.lib.BiosKey(1) & pc::Registers::kZero) {
  }
  EXPECT_EQ(f.lib.BiosKey(0) & 0xFF, 'a');
  f.machine.set_bda8(pc::bda::kShiftState, 0x60);
  EXPECT_EQ(f.lib.BiosKey(2), 0x60);

  // Any other function is reported; keys other than Esc do not end the wait.
  LibFixture g;
  g.type("ab<Enter><Esc>");
  EXPECT_EQ(g.lib.BiosKey(3), 0);
  EXPECT_EQ(g.tones_of(640), 2u);
  // After Esc the message area is blank in attribute 7 and the cursor is visible again in its
  // normal shape.
  EXPECT_EQ(g.text(1, 25, 55), std::string(55, ' '));
  EXPECT_EQ(g.attr_at(1, 25), 7);
  EXPECT_FALSE(g.machine.crtc().cursor_hidden());
  EXPECT_EQ(g.machine.crtc().cursor_start(), 12);

  LibFixture h;
  // Without an Esc the script runs out during the wait, so the message, its colours and the hidden
  // cursor can be examined.
  h.type("ab<Enter>");
  EXPECT_THROW(h.lib.BiosKey(65535), pc::ScriptEnd);
  EXPECT_EQ(h.text(1, 25, 6), "ERROR:");
  EXPECT_EQ(h.attr_at(1, 25), 240);
  EXPECT_EQ(h.text(8, 25, 46), "Invalid parameter in call to BiosKey function ");
  EXPECT_EQ(h.attr_at(8, 25), 15);
  EXPECT_TRUE(h.machine.crtc().cursor_hidden());
}

TEST(Keyboard, ReportErrorCutsTheMessage) {
  LibFixture f;
  f.fill_screen('#', 7);
  f.type("<Esc>");
  f.lib.ReportError(std::string(60, 'm'));
  // Columns 1-55 are blanked again; what lay beyond the message's 46 characters
  // (columns 54-55) is blanked too, and column 56 on is left.
  EXPECT_EQ(f.text(1, 25, 55), std::string(55, ' '));
  f.type("");
  EXPECT_THROW(f.lib.ReportError(std::string(60, 'm')), pc::ScriptEnd);
  // The text starts at column 8 and is cut to 46 characters, so it ends at column 53 and column 54
  // is blank.
  EXPECT_EQ(f.text(8, 25, 47), std::string(46, 'm') + " ");
}

TEST(StatusLine, IndicatorsFollowTheShiftState) {
  LibFixture f;
  f.fill_screen('#', 7);
  f.machine.set_bda8(pc::bda::kShiftState, pc::shift::kCapsLock);
  f.lib.ShowStatus();
  // A lock that is on shows its name in attribute 112; one that is off shows blanks in attribute
  // 7.
  EXPECT_EQ(f.text(56, 25, 6), " CAPS ");
  EXPECT_EQ(f.attr_at(56, 25), 112);
  EXPECT_EQ(f.text(63, 25, 5), "     ");
  EXPECT_EQ(f.attr_at(63, 25), 7);
  // These are the gaps between and after the four fields, and drawing the fields must not touch
  // them.
  for (int col : {62, 68, 74, 80}) EXPECT_EQ(f.char_at(col, 25), '#') << col;
  EXPECT_FALSE(f.lib.InsertOn);

  // Unchanged flags draw nothing.
  f.lib.Wrttxt(56, 25, 7, "xxxxxx");
  f.lib.ShowStatus();
  EXPECT_EQ(f.text(56, 25, 6), "xxxxxx");

  // A change of a shift bit alone redraws the same texts.
  f.machine.set_bda8(pc::bda::kShiftState, pc::shift::kCapsLock | pc::shift::kLeftShift);
  f.lib.ShowStatus();
  EXPECT_EQ(f.text(56, 25, 6), " CAPS ");

  // Sets the four high bits, Scroll Lock 0x10, Num Lock 0x20, Caps Lock 0x40 and Insert 0x80, so
  // all four fields light up and InsertOn follows.
  f.machine.set_bda8(pc::bda::kShiftState, 0xF0);
  f.lib.ShowStatus();
  EXPECT_EQ(f.text(56, 25, 24), " CAPS # NUM # INS # SCL ");
  EXPECT_TRUE(f.lib.InsertOn);
  EXPECT_EQ(f.lib.LastLockFlags, 0xF0);
}

TEST(StatusLine, WaitKeySwallowsInsAndShowsIt) {
  LibFixture f;
  // Each Ins toggles insert mode inside WaitKey and is not returned, so the two calls yield 'a'
  // with the mode on and 'b' with it off again.
  f.type("<Ins>a<Ins>b");
  EXPECT_EQ(f.lib.WaitKey(), 'a');
  EXPECT_TRUE(f.lib.InsertOn);
  EXPECT_EQ(f.text(69, 25, 5), " INS ");
  EXPECT_EQ(f.lib.WaitKey(), 'b');
  EXPECT_FALSE(f.lib.InsertOn);
  EXPECT_EQ(f.text(69, 25, 5), "     ");
}

TEST(CursorAndSound, ShapesAndTones) {
  LibFixture f;
  f.lib.CursorOff();
  EXPECT_TRUE(f.machine.crtc().cursor_hidden());
  f.lib.CursorSize(1, 11);
  EXPECT_EQ(f.machine.crtc().cursor_start(), 1);
  EXPECT_EQ(f.machine.crtc().cursor_end(), 11);
  f.lib.CursorOn();
  EXPECT_EQ(f.machine.crtc().cursor_start(), 12);
  EXPECT_EQ(f.machine.crtc().cursor_end(), 13);

  f.lib.DoubleBeep();
  const auto& tones = f.machine.speaker().tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hz, 640u);
  // Port accesses cost a microsecond each, so the figures carry a few of them.
  EXPECT_NEAR(static_cast<double>(tones[0].length_us), 250000.0, 20.0);
  // The silence runs from the end of the first tone to the start of the second, about 50 ms
  // between tones of 250 ms.
  EXPECT_NEAR(static_cast<double>(tones[1].start_us - (tones[0].start_us + tones[0].length_us)), 50000.0,
              20.0);
  EXPECT_FALSE(f.machine.speaker().sounding());
}

}  // namespace
}  // namespace screenlib
