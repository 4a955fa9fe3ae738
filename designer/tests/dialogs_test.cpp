// The colour dialogs, the help pages and the title, in the real program.
#include <gtest/gtest.h>

#include <string>

#include "designer/builtin_screens.h"
#include "platform/testing/table_case.h"
#include "tessella_run.h"

namespace designer_test {
namespace {

std::string script(const std::string& keys) { return std::string(kStart) + keys + std::string(kQuit); }

TEST(ColourDialogs, ThePenFollowsTheNumbersEntered) {
  struct Case {
    const char* keys;
    uint8_t pen;  // the attribute of text typed afterwards
  };
  const Case cases[] = {
      {"<Ctrl-F>14<Enter>", 14},                         // yellow on the old black
      {"<Ctrl-F>31<Enter>", 0x80 | 15},                  // bit 4 set: blinking white
      {"<Ctrl-F>20<Enter>", 0x80 | 4},                   // 16 + 4: blinking red
      {"<Ctrl-F><Ctrl-Y>7<Enter>", 7},                   // light grey, no blink
      {"<Ctrl-F><Enter>", 15},                           // the field starts at 15
      {"<Ctrl-F>20<Enter><Ctrl-F><Ctrl-Y>7<Enter>", 7},  // blink goes off again
      {"<Ctrl-B>1<Enter>N", 0x10 | 7},                   // light grey on blue
      {"<Ctrl-B>9<Enter>N", 0x10 | 7},                   // only the low three bits
      {"<Ctrl-F>14<Enter><Ctrl-B>2<Enter><Enter>", 0x20 | 14},
  };
  for (const Case& c : cases) {
    PC_CASE(c.keys);
    TempDir dir;
    RunResult run = run_tessella(dir.path(), script(std::string("ab<Left><Left><Snap:before.bin>") + c.keys +
                                                    "<Snap:after.bin>x"
                                                    "<Snap:typed.bin>"));
    EXPECT_EQ(run.exit_status, 0);
    Screen before = read_screen(dir / "before.bin");
    Screen after = read_screen(dir / "after.bin");
    Screen typed = read_screen(dir / "typed.bin");
    // The menu and the prompt are gone and the work screen is as before; only
    // the column and row numbers are redrawn, in the new pen. (The prompt area
    // from column 40 is cleared in whatever pen was in force when it closed.)
    for (int y = 1; y <= 25; ++y) {
      for (int x = 1; x <= (y == 1 ? 39 : 80); ++x) {
        bool number = y == 1 && (x == 5 || x == 6 || x == 13 || x == 14);
        EXPECT_EQ(after.ch(x, y), before.ch(x, y)) << "at " << x << ", " << y;
        EXPECT_EQ(after.attr(x, y), number ? c.pen : before.attr(x, y)) << "at " << x << ", " << y;
      }
    }
    EXPECT_EQ(typed.ch(5, 5), 'x');
    EXPECT_EQ(typed.attr(5, 5), c.pen);
    EXPECT_EQ(typed.ch(6, 5), 'b');
    EXPECT_EQ(typed.attr(6, 5), 7);
  }
}

TEST(ColourDialogs, MenuAndPromptWhileTheNumberIsAsked) {
  TempDir dir;
  // Esc does not leave the number field: the dialog stays open on it.
  RunResult run = run_tessella(dir.path(), script("<Ctrl-F><Esc><Snap:open.bin>1<Enter>"));
  EXPECT_EQ(run.exit_status, 0);
  Screen s = read_screen(dir / "open.bin");
  EXPECT_EQ(s.text(40, 56, 1), "Foreground Color:");
  EXPECT_EQ(s.text(59, 60, 1), "15");
  EXPECT_EQ(s.attr(59, 1), 112);
  EXPECT_EQ(s.ch(25, 4), 218);
  EXPECT_EQ(s.ch(62, 4), 191);
  EXPECT_EQ(s.text(26, 51, 5), "      COLOR SELECTION MENU");
  EXPECT_EQ(s.text(26, 61, 18), "Add 16 to number for Blinking video ");
  EXPECT_EQ(s.ch(62, 19), 217);
}

TEST(ColourDialogs, WholeScreenInTheNewBackground) {
  TempDir dir;
  RunResult run = run_tessella(dir.path(), script("design<Ctrl-B>4<Enter>Y<Snap:red.bin>"));
  EXPECT_EQ(run.exit_status, 0);
  Screen s = read_screen(dir / "red.bin");
  ASSERT_TRUE(s.valid());
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      EXPECT_EQ(s.attr(x, y), 0x40 | 7) << x << ", " << y;
      bool number = y == 1 && (x == 5 || x == 6 || x == 13 || x == 14);
      if (!number) {
        EXPECT_EQ(s.ch(x, y), ' ') << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(s.text(5, 6, 1), "11");
  EXPECT_EQ(s.text(13, 14, 1), " 5");
}

TEST(ColourDialogs, ChartCodesAreHexadecimal) {
  struct Case {
    const char* entry;
    uint8_t paint;
  };
  const Case cases[] = {
      {"<Enter>", 0x10}, {"0017<Enter>", 0x17}, {"0097<Enter>", 0x97}, {"<Ctrl-Y><Enter>", 0}};
  for (const Case& c : cases) {
    PC_CASE(c.entry);
    TempDir dir;
    RunResult run =
        run_tessella(dir.path(), script(std::string("ab<Left><Left><Left><Alt-C><Snap:chart.bin>") + c.entry +
                                        "<F10><Right><Snap:painted.bin>"));
    EXPECT_EQ(run.exit_status, 0);
    Screen chart = read_screen(dir / "chart.bin");
    EXPECT_EQ(chart.text(2, 22, 3), "COLOR REFERENCE CHART");
    EXPECT_EQ(chart.text(2, 16, 13), "ENTER COLOR NO:");
    EXPECT_EQ(chart.text(18, 21, 13), "0010");
    EXPECT_EQ(chart.ch(46, 15), 217);
    Screen painted = read_screen(dir / "painted.bin");
    EXPECT_EQ(painted.ch(5, 5), 'a');
    EXPECT_EQ(painted.attr(5, 5), c.paint);
    EXPECT_EQ(painted.text(30, 34, 1), "PAINT");
  }
}

TEST(ColourDialogs, TheChartShowsTheLastChoiceAgain) {
  TempDir dir;
  RunResult run = run_tessella(dir.path(), script("<Alt-C>0017<Enter><Alt-C><Snap:again.bin><Enter>"));
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(read_screen(dir / "again.bin").text(18, 21, 13), "0017");
}

// ---------------------------------------------------------------- help and title

bool shows(const Screen& s, const designer::ScreenImage& image) {
  return s.valid() && std::equal(image.begin(), image.end(), s.bytes.begin());
}

TEST(HelpPages, SpacePagesOnAndAnyOtherKeyReturns) {
  TempDir dir;
  RunResult run = run_tessella(dir.path(), script("design<Snap:work.bin><Alt-H><Snap:p1.bin> <Snap:p2.bin> "
                                                  "<Snap:p3.bin> <Snap:back.bin><Alt-H> <Esc><Snap:esc.bin>"
                                                  "<Alt-H>x<Snap:x.bin>"));
  EXPECT_EQ(run.exit_status, 0);
  Screen work = read_screen(dir / "work.bin");
  EXPECT_TRUE(shows(read_screen(dir / "p1.bin"), designer::help_page(1)));
  EXPECT_TRUE(shows(read_screen(dir / "p2.bin"), designer::help_page(2)));
  EXPECT_TRUE(shows(read_screen(dir / "p3.bin"), designer::help_page(3)));
  EXPECT_EQ(read_screen(dir / "back.bin").bytes, work.bytes);
  EXPECT_EQ(read_screen(dir / "esc.bin").bytes, work.bytes);
  EXPECT_EQ(read_screen(dir / "x.bin").bytes, work.bytes);  // the key that ends the help is not typed
}

TEST(TitleScreen, ShownUntilTheFirstKey) {
  TempDir dir;
  RunResult run = run_tessella(dir.path(), "<Snap:title.bin>" + std::string(kStart) + std::string(kQuit));
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_TRUE(shows(read_screen(dir / "title.bin"), designer::title_screen()));
}

TEST(TitleScreen, AScriptThatRunsOutEndsTheRunAsTheHeadlessPcSays) {
  TempDir dir;
  RunResult run = run_tessella(dir.path(), std::string(kStart) + "abc");
  EXPECT_EQ(run.exit_status, 124);
}

}  // namespace
}  // namespace designer_test
