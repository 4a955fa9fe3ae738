/*
 * Checks the Pascal source that GenerateUnit makes from a field table, the dialog's answers and a
 * screen image. The stock example is compared whole with stored files, while the other tests build
 * a small table or screen and look for exact lines in the result. They pin down what each field
 * letter writes, how fields are counted and wrapped, how prompts and screen rows become literals,
 * and what happens with empty tables and lengths out of range. Nothing is compiled here; the text
 * alone is compared.
 */
#include "generator/unit_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "generator/tests/test_fields.h"
#include "platform/testing/table_case.h"

namespace generator {
namespace {

using testing::BlankScreen;
using testing::Golden;
using testing::MakeField;
using testing::PutText;
using testing::StockNames;
using testing::StockTable;

// Splits at CR LF and drops the line ends. Text after the last CR LF counts as a failure, and
// since EXPECT_NE does not leave the function, the break is needed to end the loop.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF at byte " << start;
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The whole line has to match, leading blanks included, so the uneven indents in the expected
// lines below are part of the check.
bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text)) {
    if (l == line) return true;
  }
  return false;
}

ScreenImage StockScreen() {
  ScreenImage s = BlankScreen();
  // Row 1 holds the designer's status line, which never reaches the source.
  PutText(s, 1, 1, "ERASE PAINT status line");
  PutText(s, 11, 2, "STOCK ITEM");
  PutText(s, 4, 5, "Unit price:");
  PutText(s, 4, 7, "Item:");
  return s;
}

// Only W, in either case, adds the screen procedure; the other letters and an empty answer give
// the same source.
TEST(GenerateUnit, StockExampleWithEachScreenType) {
  const struct {
    const char* screen_type;
    const char* golden;
  } cases[] = {{"O", "STOCK_O.Pas"}, {"T", "STOCK_O.Pas"}, {"", "STOCK_O.Pas"},
               {"F", "STOCK_O.Pas"}, {"W", "STOCK_W.Pas"}, {"w", "STOCK_W.Pas"}};
  for (const auto& c : cases) {
    PC_CASE(c.screen_type);
    const std::string golden = Golden(c.golden);
    // An empty expected file would make the comparison below meaningless, so the test stops here.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(GenerateUnit(StockTable(), StockNames(c.screen_type), StockScreen()), golden);
  }
}

TEST(GenerateUnit, LowerCaseLettersActLikeUpperCase) {
  FieldTable lower;
  FieldTable upper;
  const char* letters = "rbwslIegdto";
  for (int i = 0; letters[i] != 0; ++i) {
    const std::string l(1, letters[i]);
    const std::string u(1, static_cast<char>(std::toupper(letters[i])));
// GCC 12 takes the copy inside std::string's insert at the front for one that
// may overlap (-Wrestrict, a false positive of its optimiser); it is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    const std::string var = "V" + std::to_string(i);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    lower[i + 1] = MakeField(l, 1, i + 2, 5, 1, var, "Tx_" + var);
    upper[i + 1] = MakeField(u, 1, i + 2, 5, 1, var, "Tx_" + var);
  }
  const ScreenImage screen = BlankScreen();
  EXPECT_EQ(GenerateUnit(lower, StockNames("O"), screen), GenerateUnit(upper, StockNames("O"), screen));
}

// Number letters are edited through the text buffer Tx_V and shown with Write, while text letters
// are edited in V itself and padded with blanks to the field length. All get one decimal, but only
// R uses it: Write(V:5:1) against Write(V:5).
TEST(GenerateUnit, TypeConstantsAndTheirCodePerLetter) {
  const struct {
    const char* letter;
    const char* entry;    // the getfield line of the data entry procedure
    const char* display;  // the first display line
  } cases[] = {
      {"B", "  term := getfield(3,4,Reverse,5,BYTES,'',Tx_V);", "     Write(V:5);"},
      {"S", "  term := getfield(3,4,Reverse,5,SHORTINTS,'',Tx_V);", "     Write(V:5);"},
      {"L", "  term := getfield(3,4,Reverse,5,LONGINTS,'',Tx_V);", "     Write(V:5);"},
      {"W", "  term := getfield(3,4,Reverse,5,WORDS,'',Tx_V);", "     Write(V:5);"},
      {"I", "  term := getfield(3,4,Reverse,5,INTEGERS,'',Tx_V);", "     Write(V:5);"},
      {"R", "  term := getfield(3,4,Reverse,5,REALS,'',Tx_V);", "     Write(V:5:1);"},
      {"E", "term := getfield(3,4,Reverse,5,ENGLISH,'',V);", "     Wrttxt(3,4,2,V+ Space(5 - length(V)));"},
      {"D", "term := getfield(3,4,Reverse,5,DATE,'',V);", "     Wrttxt(3,4,2,V+ Space(5 - length(V)));"},
      {"T", "term := getfield(3,4,Reverse,5,TIME,'',V);", "     Wrttxt(3,4,2,V+ Space(5 - length(V)));"},
      {"O", "term := getfield(3,4,Reverse,5,BOOLEANS,'',V);", "     Wrttxt(3,4,2,V+ Space(5 - length(V)));"},
      {"G", " term := getfield(3,4,Reverse,5,STRINGS,'',V);", "     Wrttxt(3,4,2,V+ Space(5 - length(V)));"},
  };
  for (const auto& c : cases) {
    PC_CASE(c.letter);
    FieldTable t;
    t[1] = MakeField(c.letter, 3, 4, 5, 1, "V", "Tx_V");
    const std::string unit = GenerateUnit(t, StockNames("O"), BlankScreen());
    EXPECT_TRUE(HasLine(unit, c.entry));
    EXPECT_TRUE(HasLine(unit, c.display));
    const bool numeric = KindOf(t[1]) != FieldKind::Text;
    // Both directions are checked: the buffer must be declared for a number and must be absent for
    // a text field.
    EXPECT_EQ(HasLine(unit, "        Tx_V:STRING[5];"), numeric);
    if (std::string(c.letter) == "R") {
      EXPECT_TRUE(HasLine(unit, "str(V:5:1,Tx_V);"));
    } else if (numeric) {
      EXPECT_TRUE(HasLine(unit, "str(V:5,Tx_V);"));
    }
  }
}

// Slots 2 and 3 get no branch but keep their numbers, so the last field is still 4 and moving past
// it wraps to 1. The empty letter in slot 3 does not end the table, as a free slot would.
TEST(GenerateUnit, UnknownLettersCountButWriteNothing) {
  FieldTable t;
  t[1] = MakeField("R", 30, 5, 6, 2, "Price", "Tx_Price");
  t[2] = MakeField("X", 30, 6, 4, 0, "Odd", "Tx_Odd");
  t[3] = MakeField("", 30, 7, 4, 0, "Blank", "Tx_Blank");
  t[4] = MakeField("G", 30, 8, 20, 0, "Item");
  const std::string unit = GenerateUnit(t, StockNames("O"), BlankScreen());
  EXPECT_EQ(unit.find("Odd"), std::string::npos);
  EXPECT_EQ(unit.find("Blank"), std::string::npos);
  EXPECT_FALSE(HasLine(unit, "2:Begin"));
  EXPECT_FALSE(HasLine(unit, "3:Begin"));
  EXPECT_TRUE(HasLine(unit, "4:Begin"));
  EXPECT_TRUE(HasLine(unit, "4: term := getfield(30,8,Reverse,20,STRINGS,'',Item);"));
  EXPECT_TRUE(HasLine(unit, "  13,336:Begin inc(fieldno);if fieldno > 4 then fieldno := 1;end;"));
}

// A case statement without branches does not compile, so a table where no
// field gets one (none at all, or only unknown letters) gives each procedure
// one branch that ends it at once.
TEST(GenerateUnit, NoFieldsGivesOneBranchThatEndsAtOnceAndWrapsToZero) {
  const std::string unit = GenerateUnit(FieldTable{}, StockNames("O"), BlankScreen());
  const std::vector<std::string> lines = Lines(unit);
  // Seven lines come before the entry procedure; the range takes the 13 lines from index 7 up to,
  // but not including, 20.
  const std::vector<std::string> entry(lines.begin() + 7, lines.begin() + 20);
  const std::vector<std::string> expected = {
      "Procedure AddItem;",
      "     Var fieldno,term,result:word;",
      "Begin {proc}",
      "fieldno := 1;",
      "Repeat",
      "case fieldno of",
      "1: term := Confirm;",
      "End;{case}",
      "Case Term of",
      "  328:Begin dec(fieldno);if fieldno < 1 then fieldno := 0;end;",
      "  13,336:Begin inc(fieldno);if fieldno > 0 then fieldno := 1;end;",
      "End;{case}",
      "until (term = Confirm) or (term = Cancel);"};
  EXPECT_EQ(entry, expected);
  // The editing procedure has the same step back with one more blank in front. With a field count
  // of 0, going back from 1 sets fieldno to 0.
  EXPECT_TRUE(HasLine(unit, "   328:Begin dec(fieldno);if fieldno < 1 then fieldno := 0;end;"));
  EXPECT_TRUE(HasLine(unit, "    End;{ShowItem}"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "1: term := Confirm;"), 2) << "entry and editing";

  FieldTable unknown;
  unknown[1] = MakeField("X", 30, 6, 4, 0, "Odd", "Tx_Odd");
  const std::vector<std::string> only_unknown = Lines(GenerateUnit(unknown, StockNames("O"), BlankScreen()));
  EXPECT_EQ(std::count(only_unknown.begin(), only_unknown.end(), "1: term := Confirm;"), 2);
  EXPECT_FALSE(HasLine(GenerateUnit(StockTable(), StockNames("O"), BlankScreen()), "1: term := Confirm;"));
}

// Lengths that are no string length, from field files the form did not check,
// still give text buffers that compile.
TEST(GenerateUnit, TextBuffersOfLengthsOutsideAStringsRangeAre255) {
  // A length from 1 to 255 is declared as it stands, and both ends are tried; 0, -3 and 300 fall
  // outside and become 255.
  const struct {
    int len;
    const char* declared;
  } cases[] = {
      {0, "STRING[255]"}, {-3, "STRING[255]"}, {300, "STRING[255]"}, {1, "STRING[1]"}, {255, "STRING[255]"}};
  for (const auto& c : cases) {
    PC_CASE(c.len);
    FieldTable t;
    t[1] = MakeField("I", 30, 5, c.len, 0, "N", "Tx_N");
    t[2] = MakeField("G", 30, 6, c.len, 0, "S");
    GeneratorNames names = StockNames("O");
    // The yes makes the unit declare the variables themselves, so the text field S can be checked
    // beside the buffer Tx_N.
    names.RecordAnswer = "Y";
    const std::string unit = GenerateUnit(t, names, BlankScreen());
    EXPECT_TRUE(HasLine(unit, std::string("        Tx_N:") + c.declared + ";"));
    EXPECT_TRUE(HasLine(unit, std::string("  S:") + c.declared + ";"));
  }
}

TEST(GenerateUnit, FieldsAfterTheFirstFreeSlotAreLeftOut) {
  FieldTable t;
  t[1] = MakeField("G", 1, 2, 5, 0, "A");
  t[2] = MakeField("G", 1, 3, 5, 0, "B");
  t[3] = MakeField("G", 1, 4, 5, 0, "C");
  // Slot 4 stays free and ends the table, so this field is dropped and the wrap uses a count of 3.
  t[5] = MakeField("G", 1, 6, 5, 0, "Later");
  const std::string unit = GenerateUnit(t, StockNames("O"), BlankScreen());
  EXPECT_EQ(unit.find("Later"), std::string::npos);
  EXPECT_TRUE(HasLine(unit, "  13,336:Begin inc(fieldno);if fieldno > 3 then fieldno := 1;end;"));
}

// The blank between the halves is written even if one of them is empty, which leaves it at the
// start or the end of the literal. With both empty, the code that clears row 24 is left out too.
TEST(GenerateUnit, PromptsJoinWithOneBlankEvenWhenOneHalfIsEmpty) {
  const struct {
    const char* p1;
    const char* p2;
    const char* write;  // empty when no prompt code is written
  } cases[] = {{"Unit price", "in dollars", "  Write('Unit price in dollars');"},
               {"", "in dollars", "  Write(' in dollars');"},
               {"Unit price", "", "  Write('Unit price ');"},
               {"", "", ""}};
  for (const auto& c : cases) {
    PC_CASE(c.p1, c.p2);
    FieldTable t;
    t[1] = MakeField("G", 1, 2, 5, 0, "A", "", "", c.p1, c.p2);
    const std::string unit = GenerateUnit(t, StockNames("O"), BlankScreen());
    const bool prompted = *c.write != 0;
    EXPECT_EQ(HasLine(unit, "  Gotoxy(1,24);Clreol;"), prompted);
    if (prompted) {
      EXPECT_TRUE(HasLine(unit, c.write));
    }
  }
}

TEST(GenerateUnit, SingleQuotesAreDoubledInEveryLiteral) {
  FieldTable t;
  t[1] = MakeField("G", 1, 2, 5, 0, "A", "", "X'X", "Buyer's", "'name'");
  ScreenImage screen = BlankScreen();
  PutText(screen, 1, 3, "Customer's order");
  const std::string unit = GenerateUnit(t, StockNames("W"), screen);
  // The prompt is Buyer's 'name' once joined. Its three quotes are doubled, and the last pair
  // meets the quote that closes the literal.
  EXPECT_TRUE(HasLine(unit, "  Write('Buyer''s ''name''');"));
  EXPECT_TRUE(HasLine(unit, " term := getfield(1,2,Reverse,5,STRINGS,'X''X',A);"));
  EXPECT_TRUE(HasLine(unit, "1: term := getfield(1,2,Reverse,5,STRINGS,'X''X',A);"));
  EXPECT_TRUE(HasLine(unit, "Gotoxy(1,3);Write('Customer''s order');"));
}

TEST(GenerateUnit, ControlCharactersLeaveTheLiteralAsCharacterCodes) {
  // A screen loaded from a file can hold any code; a line end or a Ctrl-Z inside
  // a literal would break the source.
  ScreenImage screen = BlankScreen();
  // The c is added as a separate string, because right after \x1A it would be read as another hex
  // digit. In the source, bytes 13 and 26 become #13 and #26 between quoted pieces.
  PutText(screen, 1, 4, std::string("a\rb\x1A") + "c");
  PutText(screen, 1, 5, "\x01x");
  const std::string unit = GenerateUnit(FieldTable{}, StockNames("W"), screen);
  EXPECT_TRUE(HasLine(unit, "Gotoxy(1,4);Write('a'#13'b'#26'c');"));
  // A code at the start of a row follows an empty literal, so the text still opens with a quote.
  EXPECT_TRUE(HasLine(unit, "Gotoxy(1,5);Write(''#1'x');"));
}

TEST(GenerateUnit, ScreenProcedureCopiesRowsAsTheyStand) {
  ScreenImage screen = BlankScreen();
  PutText(screen, 1, 1, "status line is never copied");
  PutText(screen, 5, 10, "lead blanks kept");
  PutText(screen, 1, 25, "\xC9\xCD\xBB");  // box-drawing bytes pass unchanged
  // Column 80 is the last one, so the whole row is written: 79 blanks and the Z.
  PutText(screen, 80, 24, "Z");
  GeneratorNames names = StockNames("W");
  names.DisplayProcName = "ShowEveryFieldOfTheOrders";  // the longest answer, 25 characters
  const std::string unit = GenerateUnit(FieldTable{}, names, screen);
  const std::string scn = "Scn_ShowEveryFieldOfTheOrders";
  EXPECT_TRUE(HasLine(unit, "Procedure " + scn + ";"));
  // The leading blank picks the procedure's body, since the heading checked above starts at the
  // first column.
  const auto at = unit.find(" Procedure " + scn + ";\r\n");
  ASSERT_NE(at, std::string::npos);
  // This runs to the end of the unit, so it also proves that blank rows write no line and that row
  // 1 is left out.
  const std::string expected = " Procedure " + scn +
                               ";\r\n"
                               "   Begin\r\n"
                               "     Clrscr;\r\n"
                               "Gotoxy(1,10);Write('    lead blanks kept');\r\n"
                               "Gotoxy(1,24);Write('" +
                               std::string(79, ' ') +
                               "Z');\r\n"
                               "Gotoxy(1,25);Write('\xC9\xCD\xBB');\r\n"
                               " End;\r\n"
                               "Begin\r\n"
                               "End.\r\n";
  EXPECT_EQ(unit.substr(at), expected);
}

}  // namespace
}  // namespace generator
