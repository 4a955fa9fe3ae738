// The work screen: typing, the line styles with their pieces, the move and wrap
// rules, the modes and their indicators, row insertion and deletion, TEXT entry.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "platform/testing/table_case.h"
#include "tessella_run.h"

namespace designer_test {
namespace {

constexpr uint8_t kPen = 7;  // the attribute under the cursor when the PC starts
constexpr uint8_t kReverse = 112;

std::string repeat(std::string_view key, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += key;
  return out;
}

// Runs `keys` after the title and snaps the work screen before quitting.
Screen design(const TempDir& dir, const std::string& keys) {
  RunResult run =
      run_tessella(dir.path(), std::string(kStart) + keys + "<Snap:work.bin>" + std::string(kQuit));
  EXPECT_EQ(run.exit_status, 0) << keys;
  return read_screen(dir / "work.bin");
}

// The line characters (up, down, left, right) and the F1-F4 corners of each
// style, as cells relative to the cursor.
struct Corner {
  std::vector<std::pair<int, uint8_t>> cells;  // (dx, character)
};
struct StyleCase {
  const char* name;
  uint8_t up, down, left, right;
  Corner f1, f2, f3, f4;
};

const std::vector<StyleCase> kStyles = {
    {"Single", 179, 179, 196, 196, {{{0, 218}}}, {{{0, 191}}}, {{{0, 192}}}, {{{0, 217}}}},
    {"Double", 186, 186, 205, 205, {{{0, 201}}}, {{{0, 187}}}, {{{0, 200}}}, {{{0, 188}}}},
    {"Block ", 219, 219, 219, 219, {}, {}, {}, {}},
    {"Dash  ", 124, 124, 45, 45, {}, {}, {}, {}},
    {"Cement", 177, 177, 177, 177, {}, {}, {}, {}},
    {"Card  ", 176, 176, 176, 176, {}, {}, {}, {}},
    {"Brick ", 178, 178, 178, 178, {}, {}, {}, {}},
    {"Archie",
     222,
     221,
     220,
     223,
     {{{0, 222}, {1, 223}}},
     {{{0, 223}, {1, 221}}},
     {{{0, 222}, {1, 220}}},
     {{{0, 220}, {1, 221}}}},
    {"Mixdub", 179, 179, 205, 205, {{{0, 213}}}, {{{0, 184}}}, {{{0, 212}}}, {{{0, 190}}}},
    {"Mixsig", 186, 186, 196, 196, {{{0, 214}}}, {{{0, 183}}}, {{{0, 211}}}, {{{0, 189}}}},
};

// A box from (10, 5) to (13, 7) drawn clockwise with the arrows, each corner key
// pressed once the sides have passed through its cell; F1 comes last because
// the left side ends on it.
TEST(Drawing, BoxInEveryStyle) {
  for (size_t index = 0; index < kStyles.size(); ++index) {
    const StyleCase& style = kStyles[index];
    PC_CASE(style.name);
    TempDir dir;
    std::string keys = repeat("<Right>", 5) + repeat("<Tab>", static_cast<int>(index) + 1) +
                       repeat("<Right>", 3) + "<F2>" + repeat("<Down>", 2) + "<F4>" + repeat("<Left>", 3) +
                       "<F3>" + repeat("<Up>", 2) + "<F1>";
    Screen s = design(dir, keys);
    ASSERT_TRUE(s.valid());

    // What the strokes leave, in the order they are made.
    std::map<std::pair<int, int>, uint8_t> expected;
    auto corner = [&](int x, int y, const Corner& c) {
      for (auto [dx, ch] : c.cells) expected[{x + dx, y}] = ch;
    };
    expected[{10, 5}] = ' ';
    for (int x = 11; x <= 13; ++x) expected[{x, 5}] = style.right;
    corner(13, 5, style.f2);
    for (int y = 6; y <= 7; ++y) expected[{13, y}] = style.down;
    corner(13, 7, style.f4);
    for (int x = 12; x >= 10; --x) expected[{x, 7}] = style.left;
    corner(10, 7, style.f3);
    for (int y = 6; y >= 5; --y) expected[{10, y}] = style.up;
    corner(10, 5, style.f1);

    for (const auto& [cell, ch] : expected) {
      EXPECT_EQ(s.ch(cell.first, cell.second), ch) << "at (" << cell.first << ", " << cell.second << ")";
      EXPECT_EQ(s.attr(cell.first, cell.second), kPen);
    }
    EXPECT_EQ(s.text(70, 75, 1), style.name);
    EXPECT_EQ(s.text(60, 66, 1), "GRAPHIC");
    EXPECT_EQ(s.attr(60, 1), kReverse);
  }
}

TEST(Drawing, TeesAndCrossOfTheBoxStyles) {
  struct Case {
    int tabs;
    std::array<uint8_t, 5> codes;  // F5-F9
  };
  const Case cases[] = {{1, {195, 180, 194, 193, 197}},
                        {2, {204, 185, 203, 202, 206}},
                        {9, {198, 181, 209, 207, 216}},
                        {10, {199, 182, 210, 208, 215}}};
  for (const Case& c : cases) {
    PC_CASE(c.tabs);
    TempDir dir;
    // Each piece at its own cell of row 5, moving right between them with
    // GRAPHIC off so that no line is drawn.
    std::string keys = repeat("<Tab>", c.tabs) + "<Ins>";
    for (int f = 5; f <= 9; ++f) keys += "<Ins><F" + std::to_string(f) + "><Ins><Right>";
    Screen s = design(dir, keys);
    ASSERT_TRUE(s.valid());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.ch(5 + i, 5), c.codes[static_cast<size_t>(i)]) << "F" << 5 + i;
  }
}

TEST(Drawing, ArchieLeftTeeAndPiecelessStyles) {
  {
    TempDir dir;
    // Archie F5 at (10, 5): a half block a row up, two cells to the right, and
    // the cursor cell untouched.
    Screen s = design(dir, repeat("<Right>", 5) + repeat("<Tab>", 8) + "<F5>");
    EXPECT_EQ(s.ch(10, 4), 222);
    EXPECT_EQ(s.ch(11, 5), 222);
    EXPECT_EQ(s.ch(12, 5), 223);
    EXPECT_EQ(s.ch(10, 5), ' ');
  }
  {
    TempDir dir;
    // Block, Dash and the shades have no pieces; GRAPHIC off draws none at all.
    Screen s = design(dir, "<Tab><Tab><Tab><F1><F5><F9><Right><Tab><F1><F2><Right><Ins><F1>");
    EXPECT_EQ(s.ch(5, 5), ' ');
    EXPECT_EQ(s.ch(6, 5), 219);
    EXPECT_EQ(s.ch(7, 5), '-');
    EXPECT_EQ(s.text(60, 66, 1), "       ");
    EXPECT_EQ(s.text(70, 75, 1), "Dash  ");  // the name stays when GRAPHIC goes off
  }
}

TEST(Drawing, TabWalksTheTenStylesAndStartsOver) {
  TempDir dir;
  Screen s = design(dir, repeat("<Tab>", 11) + "<Right>");
  EXPECT_EQ(s.text(70, 75, 1), "Single");
  EXPECT_EQ(s.ch(6, 5), 196);
}

TEST(Drawing, InsBeforeAnyTabDrawsNothing) {
  TempDir dir;
  Screen s = design(dir, "<Ins><Right><Right><F1>");
  EXPECT_EQ(s.text(60, 66, 1), "GRAPHIC");
  EXPECT_EQ(s.text(5, 8, 5), "    ");
}

TEST(Drawing, ArrowsWrapRoundTheDrawingAreaAndDrawOnArrival) {
  TempDir dir;
  // From Home (1, 2): Up to row 25, Left to column 80, Down to row 2, Right to
  // column 1, each drawing in the cell it reaches.
  Screen s = design(dir, "<Tab><Home><Up><Left><Down><Right>");
  EXPECT_EQ(s.ch(1, 25), 179);
  EXPECT_EQ(s.ch(80, 25), 196);
  EXPECT_EQ(s.ch(80, 2), 179);
  EXPECT_EQ(s.ch(1, 2), 196);
  EXPECT_EQ(s.text(1, 14, 1), "Col: 1 Row:  2");
  // Drawing the bottom-right cell leaves the design in place.
  EXPECT_EQ(s.text(1, 4, 1), "Col:");
}

TEST(Drawing, HomeAndEndPlaceTheCursorWithoutDrawing) {
  TempDir dir;
  Screen s = design(dir, "<Tab><End>x<Home>y");
  EXPECT_EQ(s.ch(1, 23), 'x');
  EXPECT_EQ(s.ch(1, 2), 'y');
  EXPECT_EQ(s.text(1, 14, 1), "Col: 2 Row:  2");
}

TEST(Drawing, EraseAndPaintActOnTheCellMovedTo) {
  TempDir dir;
  // Text on row 5; from (4, 5) ERASE over its first cell, PAINT (black on blue,
  // the chart's first choice) over the next, PAINT and a line over the third.
  Screen s = design(dir, "abcd<Home>" + repeat("<Down>", 3) + repeat("<Right>", 3) +
                             "<Alt-C><Enter><Del><Right><Del><F10><Right><Tab><Right><F10>");
  EXPECT_EQ(s.ch(5, 5), ' ');  // erased
  EXPECT_EQ(s.ch(6, 5), 'b');  // painted, character kept
  EXPECT_EQ(s.attr(6, 5), 16);
  EXPECT_EQ(s.ch(7, 5), 196);  // painted and drawn: the line in the pen
  EXPECT_EQ(s.attr(7, 5), kPen);
  EXPECT_EQ(s.ch(8, 5), 'd');  // not reached
  EXPECT_EQ(s.attr(8, 5), kPen);
  EXPECT_EQ(s.text(30, 34, 1), "     ");
  EXPECT_EQ(s.text(40, 44, 1), "     ");
}

TEST(Drawing, EraseWithGraphicLeavesTheLine) {
  TempDir dir;
  Screen s = design(dir, "xyz<Left><Left><Left><Left><Del><Tab><Right><Right>");
  EXPECT_EQ(s.text(40, 44, 1), "ERASE");
  EXPECT_EQ(s.attr(40, 1), kReverse);
  EXPECT_EQ(s.ch(5, 5), 196);
  EXPECT_EQ(s.ch(6, 5), 196);
  EXPECT_EQ(s.ch(7, 5), 'z');
}

TEST(Drawing, PromptsTakeTheIndicatorsButNotTheModes) {
  TempDir dir;
  Screen s = design(dir, "<Del><Tab><Alt-T><Enter><Right>");
  EXPECT_EQ(s.text(40, 58, 1), "Save File as ASCII:");
  EXPECT_EQ(s.text(59, 80, 1), std::string(22, ' '));
  EXPECT_EQ(s.ch(6, 5), 196);  // ERASE and GRAPHIC still on: blanked, then drawn
}

TEST(Drawing, TypingBackspaceAndIgnoredKeys) {
  TempDir dir;
  Screen s = design(dir, "ab|}c<BS>d~{");
  EXPECT_EQ(s.text(5, 9, 5), "abd~{");
  EXPECT_EQ(s.text(1, 14, 1), "Col:10 Row:  5");
}

TEST(Drawing, TypingAtTheRightEdgeStopsThere) {
  TempDir dir;
  // Column 80 of row 25 takes the character; the design does not scroll and
  // the column stands at 81 until an arrow wraps it to column 1.
  Screen s = design(dir, "<Home><Up><Left>Zq");
  EXPECT_EQ(s.ch(80, 25), 'Z');
  EXPECT_EQ(s.text(1, 14, 1), "Col:81 Row: 25");
  EXPECT_EQ(s.text(1, 4, 25), "Move");

  TempDir dir2;
  Screen t = design(dir2, "<Home><Up><Left>Z<BS><Right>a");
  EXPECT_EQ(t.ch(80, 25), ' ');  // Backspace took the Z back
  EXPECT_EQ(t.ch(1, 25), 'a');
}

TEST(Drawing, CtrlYAndCtrlNMoveRows) {
  TempDir dir;
  RunResult run = run_tessella(dir.path(), std::string(kStart) +
                                               "<Home>row2<Home><Down>row3<Home><Ctrl-Y><Snap:deleted.bin>"
                                               "<Down><Down><Ctrl-N><Snap:inserted.bin>" +
                                               std::string(kQuit));
  EXPECT_EQ(run.exit_status, 0);
  Screen deleted = read_screen(dir / "deleted.bin");
  EXPECT_EQ(deleted.text(1, 4, 2), "row3");
  EXPECT_EQ(deleted.text(1, 4, 24), "Move");
  EXPECT_EQ(deleted.text(1, 80, 25), std::string(80, ' '));
  EXPECT_EQ(deleted.attr(1, 25), kPen);

  Screen inserted = read_screen(dir / "inserted.bin");
  EXPECT_EQ(inserted.text(1, 4, 2), "row3");
  EXPECT_EQ(inserted.text(1, 80, 4), std::string(80, ' '));
  EXPECT_EQ(inserted.text(1, 4, 24), "    ");
  EXPECT_EQ(inserted.text(1, 4, 25), "Move");
}

TEST(Drawing, TextEntryEchoesAndReturnsToItsStart) {
  TempDir dir;
  Screen s = design(dir, "<Ctrl-T>Hello<BS>p me<Enter>!");
  EXPECT_EQ(s.text(5, 13, 5), "!ellp me ");
  EXPECT_EQ(s.text(30, 33, 1), "EDIT");

  TempDir dir2;
  // On the bottom row Enter does not scroll the design.
  Screen t = design(dir2, "<End><Down><Down><Ctrl-T>last<Enter>");
  EXPECT_EQ(t.text(1, 4, 25), "last");
  EXPECT_EQ(t.text(1, 4, 1), "Col:");
}

TEST(Drawing, TheTitleLeavesOnAnyKeyAndTheEndLineStays) {
  TempDir dir;
  RunResult run = run_tessella(dir.path(), "<F1><Snap:start.bin>" + std::string(kQuit));
  EXPECT_EQ(run.exit_status, 0);
  Screen start = read_screen(dir / "start.bin");
  EXPECT_EQ(start.text(1, 14, 1), "Col: 5 Row:  5");
  EXPECT_EQ(start.text(1, 40, 25), "Move the cursor or Press Alt-H for Help ");
  ASSERT_TRUE(run.final_screen.valid());
  EXPECT_EQ(run.final_screen.text(1, 38, 1), "Normal termination -- Tessella 2.00 --");
}

TEST(Drawing, CtrlBreakDoesNotEndTheDesigner) {
  TempDir dir;
  RunResult run = run_tessella(dir.path(), "<Ctrl-Break>x<Ctrl-Break>y<Snap:work.bin>" + std::string(kQuit));
  EXPECT_EQ(run.exit_status, 0);
  Screen s = read_screen(dir / "work.bin");
  EXPECT_EQ(s.text(5, 6, 5), "xy");
}

}  // namespace
}  // namespace designer_test
