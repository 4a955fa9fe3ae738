/*
 * Runs the console against an emulated machine and checks the effects a program or its user would
 * notice: characters and attributes on the screen, the cursor, keys read back, speaker tones and
 * snow. Typed key scripts go in through the fixture and come out of the console's read calls,
 * while output is read back from the screen by 1-based column and row. Every test builds its own
 * machine, so no cursor, attribute or queued key carries over.
 */
#include <gtest/gtest.h>

#include "platform/machine/bios/bios_video.h"
#include "platform/testing/machine_fixture.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::MachineFixture;
using testing::rtrim;

TEST(Console, WritesWrapAtTheRightEdgeAndScrollOnTheBottomRow) {
  MachineFixture f;
  f.console.set_text_attr(0x1E);
  // Columns 78 to 80 take "abc"; "d" scrolls that row up to 24 and lands in column 1 of row 25,
  // leaving the cursor in column 2.
  f.console.goto_xy(78, 25);
  f.console.write("abcd");
  // Past column 80 output goes on in the next row; on row 25 that scrolls.
  EXPECT_EQ(rtrim(f.row_text(24)).substr(77), "abc");
  EXPECT_EQ(rtrim(f.row_text(25)), "d");
  EXPECT_EQ(f.attr_at(1, 25), 0x1E);
  EXPECT_EQ(f.console.where_x(), 2);
  EXPECT_EQ(f.console.where_y(), 25);
}

TEST(Console, ControlCodes) {
  MachineFixture f;
  f.console.clr_scr();
  // The backspace steps from column 4 to 3, so X replaces c; the carriage return lets Z replace a.
  f.console.write("abc\bX\rZ\n");
  EXPECT_EQ(rtrim(f.row_text(1)), "ZbX");
  EXPECT_EQ(f.console.where_x(), 2);  // line feed alone keeps the column
  EXPECT_EQ(f.console.where_y(), 2);
  size_t tones = f.machine.speaker().tones().size();
  f.console.write("\a");
  EXPECT_EQ(f.machine.speaker().tones().size(), tones + 1);
  // The cursor stood in row 2, so a bell printed as a character would show here.
  EXPECT_EQ(rtrim(f.row_text(2)), "");
}

TEST(Console, NumbersAreRightAlignedInTheirWidthAndNeverCut) {
  struct Case {
    long value;
    int width;
    const char* shown;
  } cases[] = {{16, 0, "16|"},  {-5, 4, "  -5|"}, {123, 2, "123|"},
               {7, -3, "7  |"}, {0, 1, "0|"},     {-2147483648L, 0, "-2147483648|"}};
  for (const Case& c : cases) {
    PC_CASE(c.value, c.width);
    MachineFixture f;
    f.console.clr_scr();
    f.console.write_int(c.value, c.width);
    // The bar shields trailing blanks from rtrim: 7 in width -3 is padded on the right, giving "7
    // |".
    f.console.write("|");
    EXPECT_EQ(rtrim(f.row_text(1)), c.shown);
  }
}

TEST(Console, ClearInsertDeleteUseTheCurrentAttribute) {
  MachineFixture f;
  f.console.text_background(colour::kBlue);
  f.console.text_color(colour::kYellow);
  f.console.clr_scr();
  EXPECT_EQ(f.attr_at(80, 25), 0x1E);
  EXPECT_EQ(f.console.where_x(), 1);
  f.console.write_line("one");
  f.console.write_line("two");
  f.console.goto_xy(1, 1);
  f.console.set_text_attr(0x70);
  f.console.ins_line();
  EXPECT_EQ(rtrim(f.row_text(2)), "one");
  EXPECT_EQ(f.attr_at(1, 1), 0x70);
  // Row 1 goes, "one" moves back up, and the row freed at the bottom takes the current attribute,
  // 0x70.
  f.console.del_line();
  EXPECT_EQ(rtrim(f.row_text(1)), "one");
  EXPECT_EQ(f.attr_at(1, 25), 0x70);
  f.console.goto_xy(2, 1);
  f.console.clr_eol();
  EXPECT_EQ(rtrim(f.row_text(1)), "o");
}

TEST(Console, ColourRules) {
  MachineFixture f;
  f.console.set_text_attr(0x07);
  // 12 + 16 = 28: the low four bits give colour 0x0C and the 16 becomes bit 7, hence 0x8C.
  f.console.text_color(colour::kLightRed + colour::kBlink / 8);  // 16 or more adds blink
  EXPECT_EQ(f.console.text_attr(), 0x8C);
  f.console.text_color(colour::kGreen);
  EXPECT_EQ(f.console.text_attr(), 0x02);
  // 9 keeps only its low three bits, so the background is 1.
  f.console.text_background(9);  // only 0-7 count
  EXPECT_EQ(f.console.text_attr(), 0x12);
  f.console.high_video();
  EXPECT_EQ(f.console.text_attr(), 0x1A);
  f.console.norm_video();
  EXPECT_EQ(f.console.text_attr(), 0x07);
}

TEST(Console, StartsWithTheAttributeUnderTheCursor) {
  Machine machine;
  Runtime runtime(machine);
  // A cell is a character byte then its attribute, hence the + 1. Row and column count from 0
  // here, and both must be set before the console is constructed.
  machine.memory().write8(0xB8000 + 2 * (3 * 80 + 5) + 1, 0x4F);
  bios_set_cursor(machine, 5, 3);
  Console console(machine, runtime);
  EXPECT_EQ(console.text_attr(), 0x4F);
}

TEST(Console, WindowCoordinatesAndIgnoredPlacements) {
  MachineFixture f;
  // The window spans columns 11 to 20 and rows 6 to 8, so (3, 2) inside it is (13, 7) on the
  // screen. Eight characters fit before the wrap to column 11.
  f.console.window(11, 6, 20, 8);
  f.console.goto_xy(3, 2);
  EXPECT_EQ(f.console.where_x(), 3);
  f.console.goto_xy(11, 1);  // outside the window: ignored
  EXPECT_EQ(f.console.where_x(), 3);
  f.console.write("0123456789AB");
  EXPECT_EQ(f.char_at(13, 7), '0');
  EXPECT_EQ(f.char_at(20, 7), '7');
  EXPECT_EQ(f.char_at(11, 8), '8');
  EXPECT_EQ(f.char_at(21, 7), ' ');
}

TEST(Console, ExtendedKeysComeAsZeroThenScanCode) {
  MachineFixture f;
  f.type("<F1>x");
  EXPECT_EQ(f.console.read_key(), 0);
  EXPECT_TRUE(f.console.key_pressed());
  EXPECT_EQ(f.console.read_key(), 0x3B);
  EXPECT_EQ(f.console.read_key(), 'x');
}

TEST(Console, LineInputEchoesEditsAndStopsAt126Characters) {
  MachineFixture f;
  f.console.clr_scr();
  f.type("abc<BS>d<Left><Enter>");
  EXPECT_EQ(f.console.read_line(), "abd");
  EXPECT_EQ(rtrim(f.row_text(1)), "abd");
  EXPECT_EQ(f.console.where_y(), 2);
  f.type(std::string(130, 'x') + "<Enter>");
  EXPECT_EQ(f.console.read_line().size(), 126u);
}

TEST(Console, CtrlBreakAtAKeyReadEndsTheProgramWith255) {
  MachineFixture f;
  f.console.clr_scr();
  f.type("ab<Ctrl-Break>c");
  EXPECT_EQ(f.console.read_key(), 'a');
  try {
    // The break may end the program at either read; FAIL is reached only if neither throws.
    f.console.read_key();
    f.console.read_key();
    FAIL() << "no halt";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 255);
  }
  EXPECT_EQ(rtrim(f.row_text(1)), "^C");
  // A nil error address tells this halt from a runtime error.
  EXPECT_TRUE(f.runtime.error_addr().is_nil());
}

TEST(Console, CtrlBreakIsIgnoredWhenTheCheckIsOff) {
  MachineFixture f;
  f.console.set_check_break(false);
  f.type("<Ctrl-Break>x");
  f.console.read_key();  // the break word
  EXPECT_EQ(f.console.read_key(), 'x');
}

TEST(Console, SnowCheckKeepsCgaWritesInTheRetrace) {
  MachineFixture careful(AdapterKind::cga);
  EXPECT_TRUE(careful.console.check_snow());
  careful.console.write(std::string(300, '*'));
  EXPECT_EQ(careful.machine.snow_writes(), 0u);

  // The same write with the check off must count snow, which shows that the zero above means
  // something.
  MachineFixture careless(AdapterKind::cga);
  careless.console.set_check_snow(false);
  careless.console.write(std::string(300, '*'));
  EXPECT_GT(careless.machine.snow_writes(), 0u);
}

TEST(Console, SoundDrivesTheSpeaker) {
  MachineFixture f;
  f.console.sound(2000);
  f.console.delay(10);
  f.console.no_sound();
  ASSERT_FALSE(f.machine.speaker().tones().empty());
  const auto& tone = f.machine.speaker().tones().back();
  // The timer divides 1193182 Hz by a whole number: 596 gives about 2001.98 Hz and 597 about
  // 1998.6, both within the tolerance.
  EXPECT_NEAR(tone.hz, 2000, 2);
  EXPECT_NEAR(static_cast<double>(tone.length_us), 10'000, 200);
}

}  // namespace
}  // namespace pc
