/*
 * Runs the field editor on scripted keys and checks the returned key, the stored value, the screen
 * cells, the beeps and the cursor. A test builds a fixture, queues its keys, then calls getfield,
 * which reads them until one ends the edit. The keys must therefore be queued before the call. A
 * script that runs out first throws pc::ScriptEnd, and some tests use that to look at the screen
 * and the variable in the middle of an edit. Plain cases are FieldCase rows passed to run_case,
 * while those that need other checks have their own loops. A case gets a fresh fixture, so
 * LastKey, the insert state and the screen do not carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/bios/bios_video.h"
#include "platform/testing/table_case.h"
#include "screenlib/tests/screenlib_fixture.h"

namespace screenlib {
namespace {

using testing::LibFixture;

// Takes ints so that codes above 127 can be listed without a narrowing error; each becomes one
// byte.
std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// One edit: field at (10, 5) over a screen of '#' cells, the given keys.
struct FieldCase {
  const char* what;
  // One of the type codes of screenlib.h, or a number outside them such as 12.
  uint8_t type;
  uint16_t len;
  const char* picture;
  std::string value;
  bool insert;
  const char* keys;
  uint16_t key;        // returned
  std::string result;  // stored in the variable
  // Must span the whole width of the field, because run_case uses its length to find the first
  // cell after the field.
  std::string cells;   // the field's cells afterwards
  size_t beeps = 0;
  // Key that ended the edit before this one. It decides the starting cell: 13 starts at the first,
  // while 331 (Left) and 19 (Ctrl-S) start at the last.
  uint16_t last_key = 13;
};

// Plays one row on a new fixture. The cells just left and right of the field must still hold '#',
// so a write one cell too far fails the case as surely as a wrong value does.
void run_case(const FieldCase& c) {
  PC_CASE(c.what, c.value, c.keys);
  LibFixture f;
  f.fill_screen('#', 7);
  f.set_insert(c.insert);
  // Has to be set before the call, since getfield reads it to place the cursor and overwrites it
  // on leaving.
  f.lib.LastKey = c.last_key;
  f.type(c.keys);
  // The largest maximum, so any cut seen in the result comes from the field's width and not from
  // the variable.
  BoundedString s{255, c.value};
  uint16_t k = f.lib.getfield(10, 5, Reverse, c.len, c.type, c.picture, s);
  EXPECT_EQ(k, c.key);
  EXPECT_EQ(s.bytes, c.result);
  EXPECT_EQ(f.text(10, 5, static_cast<int>(c.cells.size())), c.cells);
  EXPECT_EQ(f.char_at(9, 5), '#');
  // With five expected cells this is column 15, the first one past a field at column 10.
  EXPECT_EQ(f.char_at(10 + static_cast<int>(c.cells.size()), 5), '#');
  EXPECT_EQ(f.tones_of(1000), c.beeps);
  EXPECT_EQ(f.lib.LastKey, c.key);
}

// The value is kept without padding while the cells end up right-aligned: "12", two Rights and 3
// store "123" and show "  123". A point typed at the start of "12.50" drops the 12 and moves on,
// so the 9 overwrites the 5 and gives ".90". Three Rights on "12" lead to position 4, where a
// digit would leave a gap, so it beeps. Filling the last cell ends the edit and returns the typed
// character itself, here '2'.
TEST(Getfield, NumberFields) {
  // clang-format off
  const FieldCase cases[] = {
      {"typed digit, then right-aligned", INTEGERS, 5, "", "12", false, "<Right><Right>3<Enter>", 13, "123", "  123"},
      {"minus at position 2 beeps", INTEGERS, 5, "", "5", false, "<Right>-<Enter>", 13, "5", "    5", 1},
      {"minus at position 1 of empty", INTEGERS, 5, "", "", true, "-<Enter>", 13, "-", "    -"},
      {"second minus in insert mode beeps", INTEGERS, 5, "", "-5", true, "-<Enter>", 13, "-5", "   -5", 1},
      {"minus over minus in overwrite", INTEGERS, 5, "", "-5", false, "-<Enter>", 13, "-5", "   -5"},
      {"digit before minus in insert mode beeps", INTEGERS, 5, "", "-5", true, "7<Enter>", 13, "-5", "   -5", 1},
      {"digit after minus in insert mode", INTEGERS, 5, "", "-5", true, "<Right>7<Enter>", 13, "-75", "  -75"},
      {"no gaps past the end", WORDS, 5, "", "12", false, "<Right><Right><Right>5<Enter>", 13, "12", "   12", 1},
      {"letter refused", BYTES, 3, "", "", false, "a<Enter>", 13, "", "   ", 1},
      {"insert pushes the last one out", LONGINTS, 3, "", "123", true, "9<Enter>", 13, "912", "912"},
      {"point removes what stands before it", REALS, 6, "", "12.50", false, ".9<Enter>", 13, ".90", "   .90"},
      {"point behind the cursor removes nothing", REALS, 6, "", "1.5", false, "<Right><Right><Right>.<Enter>", 13,
       "1.5", "   1.5"},
      {"point in a whole-number field beeps", SHORTINTS, 4, "", "", false, ".<Enter>", 13, "", "    ", 1},
      {"typed into the last cell ends the edit", INTEGERS, 2, "", "", false, "12", '2', "12", "12"},
  };
  // clang-format on
  for (const FieldCase& c : cases) run_case(c);
}

// After a previous Left, X lands in the last cell and ends the edit at once: "abc" becomes "abX",
// and "ab" in four cells is padded to "ab X". Backspace on "a  b" removes the b and then the
// blanks left at the end. Ctrl-R goes home in a text field, but in a number field the cursor stays
// at position 2, so 9, Ctrl-R, 5 turns "12" into "15". Esc returns 27 and still stores the edit,
// so a caller that wants the old value must keep its own copy.
TEST(Getfield, TextFieldsAndEditingKeys) {
  // clang-format off
  const FieldCase cases[] = {
      {"overwrite", STRINGS, 5, "", "ABC", false, "<Right>X<Enter>", 13, "AXC", "AXC  "},
      {"insert", STRINGS, 5, "", "ABC", true, "<Right>X<Enter>", 13, "AXBC", "AXBC "},
      {"insert loses what is pushed past len", STRINGS, 3, "", "abc", true, "X<Enter>", 13, "Xab", "Xab"},
      {"Right at the last cell", STRINGS, 3, "", "abc", false, "<Right><Right><Right>", 333, "abc", "abc"},
      {"Left at the first cell", STRINGS, 3, "", "abc", false, "<Left>", 331, "abc", "abc"},
      {"start at the last cell after Left", STRINGS, 3, "", "abc", false, "X", 'X', "abX", "abX", 0, 331},
      {"start at the last cell after Ctrl-S", STRINGS, 4, "", "ab", false, "X", 'X', "ab X", "ab X", 0, 19},
      {"Home and End", STRINGS, 5, "", "ab", false, "<End>c<Home>X<Enter>", 13, "Xbc", "Xbc  "},
      {"End on a full field stays on the last cell", STRINGS, 3, "", "abc", false, "<End>Z", 'Z', "abZ", "abZ"},
      {"Backspace", STRINGS, 6, "", "abcd", false, "<End><BS><BS><Enter>", 13, "ab", "ab    "},
      {"Backspace at position 1 beeps", STRINGS, 4, "", "ab", false, "<BS><Enter>", 13, "ab", "ab  ", 1},
      {"Backspace drops trailing blanks", STRINGS, 6, "", "a  b", false, "<End><BS><Enter>", 13, "a", "a     "},
      {"Del and Ctrl-G", STRINGS, 6, "", "abcd", false, "<Del><Ctrl-G><Enter>", 13, "cd", "cd    "},
      {"Ctrl-R restores and goes home", STRINGS, 4, "", "abc", false, "XY<Ctrl-R>Z<Enter>", 13, "Zbc", "Zbc "},
      {"Ctrl-R in a number field keeps the cursor", INTEGERS, 4, "", "12", false, "9<Ctrl-R>5<Enter>", 13, "15",
       "  15"},
      {"Ctrl-Y clears", STRINGS, 5, "", "abc", false, "<End><Ctrl-Y>Q<Enter>", 13, "Q", "Q    "},
      {"Esc keeps the edit", STRINGS, 3, "", "ab", false, "c<Esc>", 27, "cb", "cb "},
      {"F2 ends the edit", STRINGS, 3, "", "ab", false, "<F2>", 316, "ab", "ab "},
      {"Ctrl-Left ends the edit", STRINGS, 3, "", "ab", false, "<Ctrl-Left>", 371, "ab", "ab "},
      {"Up and Tab end the edit", STRINGS, 3, "", "ab", false, "<Up>", 328, "ab", "ab "},
      {"unknown key beeps", STRINGS, 3, "", "ab", false, "<PgUp><Enter>", 13, "ab", "ab ", 1},
      {"ENGLISH refuses the second script", ENGLISH, 3, "", "", false, "<#161><Enter>", 13, "", "   ", 1},
      {"codes 12 and above accept nothing", 12, 3, "", "", false, "a<Enter>", 13, "", "   ", 1},
      {"typing past the end pads with blanks", STRINGS, 5, "", "a", false, "<Right><Right>b<Enter>", 13, "a b",
       "a b  "},
      {"BOOLEANS", BOOLEANS, 1, "", "N", false, "Y", 'Y', "Y", "Y"},
      {"BOOLEANS of an empty value", BOOLEANS, 7, "", "", false, "<Enter>", 13, " ", " "},
  };
  // clang-format on
  for (const FieldCase& c : cases) run_case(c);
}

// Extended keys come back as 256 plus their scan code, so Up, scan code 72, is 328; the others
// return their plain character code.
TEST(Getfield, EndingKeysReturnTheirCodes) {
  // clang-format off
  const std::pair<const char*, uint16_t> cases[] = {
      {"<Tab>", 9},          {"<Enter>", 13},       {"<Esc>", 27},       {"<Up>", 328},
      {"<Down>", 336},       {"<Ctrl-E>", 5},       {"<Ctrl-X>", 24},    {"<Ctrl-Left>", 371},
      {"<Ctrl-Right>", 372}, {"<Ctrl-End>", 373},   {"<Ctrl-Home>", 375}, {"<F1>", 315},
      {"<F3>", 317},         {"<F10>", 324},
  };
  // clang-format on
  for (auto [keys, code] : cases) {
    PC_CASE(keys);
    LibFixture f;
    // The x replaces the a first, so "xb" in the variable proves that the ending key stored the
    // edit, Esc included.
    f.type(std::string("x") + keys);
    BoundedString s{255, "ab"};
    EXPECT_EQ(f.lib.getfield(10, 5, Reverse, 4, STRINGS, "", s), code);
    EXPECT_EQ(s.bytes, "xb");
    EXPECT_EQ(f.lib.LastKey, code);
  }
}

// The picture sets the width, not len, which is 1 in most rows: "(999)" takes five cells. Literals
// are written over whatever the value held there, so "12345" under "9/9" is cut to three
// characters and becomes "1/3". The cursor stops on placeholders only: from the 2 of "1-2", Left
// goes to the 1. Starting at the last cell of "99-" steps back from the literal to position 2,
// which gives " 5-".
TEST(Getfield, Pictures) {
  // clang-format off
  const FieldCase cases[] = {
      {"cursor starts on the first placeholder", STRINGS, 1, "(999)", "", false, "123", '3', "(123)", "(123)"},
      {"literals are skipped", ENGLISH, 1, "AA-99", "", false, "ab12", '2', "ab-12", "ab-12"},
      {"placeholder refuses", ENGLISH, 1, "AA-99", "", false, "1<Enter>", 13, "  -  ", "  -  ", 1},
      {"T takes the second script only", STRINGS, 1, "TX", "", false, "a<#161>a", 'a', bytes({161, 'a'}),
       bytes({161, 'a'}), 1},
      {"Left steps back over literals", ENGLISH, 1, "9-9", "1-2", false, "<Right><Left>7<Enter>", 13, "7-2",
       "7-2"},
      {"Backspace and Del beep", ENGLISH, 1, "99", "12", false, "<Right><BS><Del><Enter>", 13, "12", "12", 2},
      {"Ctrl-Y keeps literals", ENGLISH, 1, "99-99", "12-34", false, "<Ctrl-Y><Enter>", 13, "  -  ", "  -  "},
      {"literals written into the value", ENGLISH, 1, "9/9", "12345", false, "<Enter>", 13, "1/3", "1/3"},
      {"start after Left steps back onto a placeholder", ENGLISH, 1, "99-", "", false, "5", '5', " 5-", " 5-", 0,
       331},
      {"a picture is ignored by number types", INTEGERS, 3, "(9)", "", false, "1<Enter>", 13, "1", "  1"},
  };
  // clang-format on
  for (const FieldCase& c : cases) run_case(c);
}

// Digits are typed as day, month, year or as hour, minute. 29 February passes for 88, a leap year,
// and fails for 89; day 0, month 13, hour 24 and minute 60 are refused.
TEST(Getfield, DatesAndTimes) {
  struct Case {
    uint8_t type;
    const char* typed;
    bool valid;
  };
  // clang-format off
  const Case cases[] = {
      {DATE, "300488", true},  {DATE, "310488", false}, {DATE, "290288", true}, {DATE, "290289", false},
      {DATE, "000190", false}, {DATE, "011390", false}, {TIME, "2359", true},   {TIME, "2400", false},
      {TIME, "0060", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    PC_CASE(c.type, c.typed);
    LibFixture f;
    bool date = c.type == DATE;
    // The last digit fills the last cell and ends the edit. An invalid value is
    // reported; after Esc editing resumes at the first position.
    std::string keys = c.typed;
    // The x and the Enter must be swallowed by the waiting report; only Esc lets the edit go on.
    // The valid digits then overwrite the refused ones from the first position.
    if (!c.valid) keys += std::string("x<Enter><Esc>") + (date ? "010190" : "0000");
    f.type(keys);
    // Eight bytes hold the longest shaped value, such as 30/04/88.
    BoundedString s{8, ""};
    // A length of 0 is enough here because the type fixes the width. Both replacement values end
    // in 0, hence the '0' expected after a refusal.
    EXPECT_EQ(f.lib.getfield(10, 5, Reverse, 0, c.type, "", s), c.valid ? keys.back() : '0');
// GCC 12 takes the copy inside std::string's insert at the front for one that
// may overlap (-Wrestrict, a false positive of its optimiser); it is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // The second position counts the slash already put in: 300488 becomes 30/0488, then 30/04/88.
    // A time needs only one insert, 2359 to 23:59.
    std::string expected =
        date ? std::string(c.typed).insert(2, "/").insert(5, "/") : std::string(c.typed).insert(2, ":");
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    if (!c.valid) expected = date ? "01/01/90" : "00:00";
    EXPECT_EQ(s.bytes, expected);
    // A refused value sounds two tones of this pitch, an accepted one none.
    EXPECT_EQ(f.tones_of(640), c.valid ? 0u : 2u);
  }
}

// The last digit of 31 April ends the edit and raises the report. Enter and x do not dismiss it,
// so the script runs out while the report is still on row 25 and can be examined.
TEST(Getfield, InvalidDateReportWaitsForEsc) {
  LibFixture f;
  f.type("310488<Enter>x");
  BoundedString s{8, ""};
  EXPECT_THROW(f.lib.getfield(10, 5, Reverse, 0, DATE, "", s), pc::ScriptEnd);
  EXPECT_EQ(f.text(1, 25, 6), "ERROR:");
  EXPECT_EQ(f.attr_at(1, 25), 240);
  // The label fills columns 1 to 6 and column 7 separates it from the message.
  EXPECT_EQ(f.text(8, 25, 12), "Invalid date");
  EXPECT_EQ(f.attr_at(8, 25), 15);
  // The variable holds the shaped empty value from entry, never the invalid date.
  EXPECT_EQ(s.bytes, "  /  /  ");
}

// Enter does not leave an empty date: the call is still reading keys when the script ends. The
// slashes are already in the cells by then.
TEST(Getfield, EmptyDateShowsItsSlashes) {
  LibFixture f;
  f.type("<Enter>");
  BoundedString s{8, ""};
  EXPECT_THROW(f.lib.getfield(10, 5, Reverse, 0, DATE, "", s), pc::ScriptEnd);
  EXPECT_EQ(f.text(10, 5, 8), "  /  /  ");
  EXPECT_EQ(f.attr_at(10, 5), Reverse);
}

// The field offers ten cells but the variable takes four bytes, so the six typed letters are cut
// when they are stored back.
TEST(Getfield, ValueIsCutToTheDeclaredLength) {
  LibFixture f;
  f.type("abcdef<Enter>");
  BoundedString s{4, ""};
  EXPECT_EQ(f.lib.getfield(10, 5, Reverse, 10, STRINGS, "", s), 13);
  EXPECT_EQ(s.bytes, "abcd");
}

TEST(Getfield, CursorShapeAndPlace) {
  LibFixture f;
  f.type("<End>");
  // Code 239 is a combining mark and takes no cell of its own in the width, so these three bytes
  // count as two cells.
  BoundedString s{255, bytes({161, 239, 'b'})};
  EXPECT_THROW(f.lib.getfield(10, 5, Reverse, 6, STRINGS, "", s), pc::ScriptEnd);
  // Entry set the editing shape; the cursor stands after the two cells shown.
  EXPECT_EQ(f.machine.crtc().cursor_start(), 1);
  EXPECT_EQ(f.machine.crtc().cursor_end(), 11);
  pc::CursorPlace at = pc::bios_cursor(f.machine, 0);
  // BIOS positions count from 0: two cells past column 10 is column 12, reported as 11, and row 5
  // is reported as 4.
  EXPECT_EQ(at.column, 11);
  EXPECT_EQ(at.row, 4);

  f.type("<Enter>");
  f.lib.getfield(10, 5, Reverse, 6, STRINGS, "", s);
  EXPECT_EQ(f.machine.crtc().cursor_start(), 12);
  EXPECT_EQ(f.machine.crtc().cursor_end(), 13);
}

// X overwrites the b, giving "aXc". Ins then switches the mode without ending the edit or beeping
// in the text, and Y is inserted before the c.
TEST(Getfield, InsKeyTogglesInsertWithoutReachingTheField) {
  LibFixture f;
  f.type("<Right>X<Ins>Y<Enter>");
  BoundedString s{255, "abc"};
  EXPECT_EQ(f.lib.getfield(10, 5, Reverse, 6, STRINGS, "", s), 13);
  EXPECT_EQ(s.bytes, "aXYc");
  EXPECT_TRUE(f.lib.InsertOn);
  // The indicator on the status row has to follow the toggle while the field is still being
  // edited.
  EXPECT_EQ(f.text(69, 25, 5), " INS ");
}

// After the field is shown, a key rewrites only what it changed.
TEST(Getfield, OnlyTheChangedCellsAreRewritten) {
  struct Case {
    bool insert;
    // Columns count from 1, in the order they were written.
    std::vector<uint32_t> columns;  // cells written after the entry drawing
  };
  // Thirty letters from column 10 reach column 39. Inserting one at column 11 shifts the rest and
  // makes column 40 the last changed cell; the empty cells 41 to 49 must not be touched.
  std::vector<uint32_t> from_11_to_40;
  for (uint32_t c = 11; c <= 40; ++c) from_11_to_40.push_back(c);
  const Case cases[] = {{false, {11}}, {true, from_11_to_40}};
  for (const Case& c : cases) {
    PC_CASE(c.insert);
    LibFixture f;
    f.set_insert(c.insert);
    // Row 5 starts after four rows of 160 bytes, two bytes for each of 80 cells.
    uint32_t row5 = f.video() + 4 * 160;
    std::vector<uint32_t> written;  // one entry per byte written
    f.machine.memory().set_write_watch(row5, row5 + 160,
                                       [&](uint32_t at) { written.push_back((at - row5) / 2 + 1); });
    f.type("<Right>X<Enter>");
    BoundedString s{255, std::string(30, 'a')};
    f.lib.getfield(10, 5, Reverse, 40, STRINGS, "", s);
    // An assertion that stops the test, because the loop below skips these 80 entries and would
    // mean nothing if they were not there.
    ASSERT_GE(written.size(), 80u);  // the entry drawing: 40 cells, two bytes each
    std::vector<uint32_t> after;
    // A cell yields two entries with the same column, one for the character and one for the
    // attribute, so every second entry is enough.
    for (size_t i = 80; i < written.size(); i += 2) after.push_back(written[i]);
    // Comparing the whole list also shows that Right and Enter wrote nothing to this row.
    EXPECT_EQ(after, c.columns);
  }
}

// Callers that break the field's requirements never get writes outside the
// field's cells, its mark rows that exist, or video memory.
TEST(Getfield, BrokenRequirementsStayInsideTheScreen) {
  {
    SCOPED_TRACE("a field reaching past column 80 is cut at column 80");
    LibFixture f;
    f.fill_screen('#', 7);
    f.type("abcdefgh");
    BoundedString s{255, ""};
    // Columns 75 to 80 leave six cells, so f fills the last one and ends the edit; g and h are not
    // used.
    EXPECT_EQ(f.lib.getfield(75, 5, Reverse, 10, STRINGS, "", s), 'f');
    EXPECT_EQ(s.bytes, "abcdef");
    // Video memory runs on from column 80 into the next row, so an uncut field would show up here.
    EXPECT_EQ(f.text(1, 6, 4), "####");
  }
  {
    SCOPED_TRACE("a value longer than len is edited as its first len characters");
    LibFixture f;
    f.fill_screen('#', 7);
    f.type("<Enter>");
    BoundedString s{255, "abcdefgh"};
    EXPECT_EQ(f.lib.getfield(10, 5, Reverse, 3, STRINGS, "", s), 13);
    // The '#' at column 13 shows that the fourth character was not drawn.
    EXPECT_EQ(f.text(10, 5, 4), "abc#");
    EXPECT_EQ(s.bytes, "abc");
  }
  {
    SCOPED_TRACE("a picture without a placeholder is shown and left at once");
    LibFixture f;
    // With no keys queued, any attempt to read one would throw, so the return of 13 proves the
    // field was left without waiting.
    f.type("");
    BoundedString s{255, ""};
    EXPECT_EQ(f.lib.getfield(10, 5, Reverse, 0, ENGLISH, "--/--", s), 13);
    EXPECT_EQ(s.bytes, "--/--");
    EXPECT_EQ(f.text(10, 5, 5), "--/--");
  }
  {
    SCOPED_TRACE("a field off the screen is refused as cancelled");
    LibFixture f;
    f.type("");
    BoundedString s{255, "keep"};
    // 27 is also the code of Esc, so a caller that handles cancelling handles this too.
    EXPECT_EQ(f.lib.getfield(0, 5, Reverse, 4, STRINGS, "", s), 27);
    EXPECT_EQ(f.lib.getfield(10, 26, Reverse, 4, STRINGS, "", s), 27);
    EXPECT_EQ(s.bytes, "keep");
  }
  {
    SCOPED_TRACE("marks of fields on rows 1 and 25 are kept but not drawn");
    LibFixture f;
    // Where a row 0 would lie: an above mark of a row 1 field would land in these 160 bytes.
    uint32_t below_video = f.video() - 160;
    // 25 rows of 160 bytes end at 4000. The 96 bytes from there to the page size of 4096 are where
    // a below mark of row 25 would land.
    uint32_t past_rows = f.video() + 4000;
    std::string tail_before;
    for (uint32_t i = 0; i < 96; ++i)
      tail_before += static_cast<char>(f.machine.memory().read8(past_rows + i));
    // Both edits are queued together: the first Enter ends the field on row 1, and the remaining
    // keys belong to the one on row 25.
    f.type("<#161><#217><Enter><#161><#215><Enter>");
    BoundedString top{255, ""};
    BoundedString bottom{255, ""};
    EXPECT_EQ(f.lib.getfield(10, 1, Reverse, 4, STRINGS, "", top), 13);
    EXPECT_EQ(f.lib.getfield(10, 25, Reverse, 4, STRINGS, "", bottom), 13);
    EXPECT_EQ(top.bytes, bytes({161, 217}));
    EXPECT_EQ(bottom.bytes, bytes({161, 215}));
    for (uint32_t i = 0; i < 160; ++i) EXPECT_EQ(f.machine.memory().read8(below_video + i), 0) << i;
    for (uint32_t i = 0; i < 96; ++i)
      EXPECT_EQ(f.machine.memory().read8(past_rows + i), static_cast<uint8_t>(tail_before[i])) << i;
  }
}

// Marks typed after a letter: where they land in the buffer and which cells of
// the rows above (4) and below (6) they take; the field sits at column 10 of row 5.
// A value that holds marks at entry is drawn one character per cell, marks
// included, so (11, 5) then shows the value's second character.
TEST(Getfield, SecondScriptTyping) {
  // The expected glyphs follow the table behind script::compose: vowel 217 is row 0 and tone 225
  // column 1, giving 239, and tone 226 in its place gives 240. Backspace takes such a glyph apart
  // again, leaving 217 first and nothing after the second press. A below mark is stored before an
  // above one, so 216 added to 161, 217 gives 161, 216, 217.
  struct Case {
    const char* what;
    const char* keys;
    std::string value;
    std::string result;
    int above, below, main_next;  // cells (10, 4), (10, 6) and (11, 5) afterwards
    size_t beeps = 0;
  };
  // clang-format off
  const Case cases[] = {
      {"vowel then tone compose", "<#161><#217><#225><Enter>", "", bytes({161, 239}), 239, ' ', ' '},
      {"a further tone changes the glyph", "<End><#226><Enter>", bytes({161, 239}), bytes({161, 240}), 240, ' ', 239},
      {"Backspace turns a glyph into its vowel", "<End><#226><BS><Enter>", bytes({161, 239}), bytes({161, 217}), 217,
       ' ', 239},
      {"a second Backspace removes the vowel", "<End><#226><BS><BS><Enter>", bytes({161, 239}), bytes({161}), ' ', ' ',
       239},
      {"below mark under the letter", "<#161><#215><Enter>", "", bytes({161, 215}), ' ', 215, ' '},
      {"below mark goes before an above mark", "<End><#216><Enter>", bytes({161, 217}), bytes({161, 216, 217}), ' ',
       216, 217},
      {"below mark replaces a below mark", "<End><#229><Enter>", bytes({161, 215, 217}), bytes({161, 229, 217}), ' ',
       229, 215},
      {"mark at the first position beeps", "<#217><Enter>", "", "", ' ', ' ', ' ', 1},
      {"mark after a digit beeps", "5<#217><Enter>", "", "5", ' ', ' ', ' ', 1},
      {"mark after an ASCII letter beeps", "a<#215><Enter>", "", "a", ' ', ' ', ' ', 1},
      {"F after F beeps", "<#208><#209><Enter>", "", bytes({208}), ' ', ' ', ' ', 1},
      {"G after an ASCII letter beeps", "a<#205><Enter>", "", "a", ' ', ' ', ' ', 1},
      {"204 after 206 is allowed", "<#161><#206><#204><Enter>", "", bytes({161, 206, 204}), ' ', ' ', 206},
      {"the cursor skips marks", "<Right>b<Enter>", bytes({161, 239, 'a'}), bytes({161, 239, 'b'}), ' ', ' ', 'b'},
  };
  // clang-format on
  for (const Case& c : cases) {
    PC_CASE(c.what, c.value, c.keys);
    LibFixture f;
    // Blanks rather than '#', so a mark cell that was removed and one that was not used both read
    // as ' '.
    f.fill_screen(' ', 7);
    f.type(c.keys);
    BoundedString s{255, c.value};
    EXPECT_EQ(f.lib.getfield(10, 5, Reverse, 6, STRINGS, "", s), 13);
    EXPECT_EQ(s.bytes, c.result);
    EXPECT_EQ(f.char_at(10, 4), c.above);
    EXPECT_EQ(f.char_at(10, 6), c.below);
    EXPECT_EQ(f.char_at(11, 5), c.main_next);
    EXPECT_EQ(f.tones_of(1000), c.beeps);
  }
}

// A mark whose insertion fills the buffer rewrites the rest of it from the
// cursor's column followed by one blank, which lands in the cell right of the
// field where that cell is on the screen.
TEST(Getfield, AMarkThatFillsTheFieldBlanksTheCellAfterIt) {
  // Two-cell fields: from column 10 the next cell is column 12 of the same row. From column 79 the
  // field ends at column 80, and the following cell in memory is column 1 of row 6, which must
  // keep its '#'.
  const struct {
    int x;
    int after_x, after_y;  // the cell after the field
    int after;             // what it holds afterwards
  } cases[] = {{10, 12, 5, ' '}, {79, 1, 6, '#'}};
  for (const auto& c : cases) {
    PC_CASE(c.x);
    LibFixture f;
    f.fill_screen('#', 7);
    f.type("<#161><#217>");
    BoundedString s{255, ""};
    // The mark moves the position past the last cell, which ends the edit.
    EXPECT_EQ(f.lib.getfield(static_cast<uint16_t>(c.x), 5, Reverse, 2, STRINGS, "", s), 217);
    EXPECT_EQ(s.bytes, bytes({161, 217}));
    EXPECT_EQ(f.char_at(c.x + 1, 5), 217) << "the rest of the buffer from the mark";
    EXPECT_EQ(f.char_at(c.after_x, c.after_y), c.after);
    if (c.after == ' ') {
      EXPECT_EQ(f.attr_at(c.after_x, c.after_y), Reverse);
      // Exactly one blank is written, so the cell after it is untouched.
      EXPECT_EQ(f.char_at(c.after_x + 1, c.after_y), '#');
    }
  }
}

TEST(Getfield, SecondScriptNormalFormAndKeyboard) {
  {
    SCOPED_TRACE("the value is normalised at entry, before any key");
    LibFixture f;
    f.type("x");
    // Tone 225 and vowel 217 are both above marks, in the wrong order. Normalising merges them
    // into 239 and stores that on entry, while the typed x never reaches the variable because no
    // key ended the edit.
    BoundedString s{255, bytes({161, 225, 217})};
    EXPECT_THROW(f.lib.getfield(10, 5, Reverse, 6, STRINGS, "", s), pc::ScriptEnd);
    EXPECT_EQ(s.bytes, bytes({161, 239}));
  }
  {
    SCOPED_TRACE("fields with a picture or of other types keep their value");
    LibFixture f;
    f.type("<Enter>");
    // 209 after 208 breaks the order rule and normalising would leave only 209. With a picture
    // both bytes stay.
    BoundedString s{255, bytes({208, 209})};
    f.lib.getfield(10, 5, Reverse, 2, STRINGS, "TT", s);
    EXPECT_EQ(s.bytes, bytes({208, 209}));
  }
  {
    SCOPED_TRACE("with KeyMapOn, d types 161 and 6 the below mark 215");
    LibFixture f;
    // Set after the fixture has built the library and before the edit, since it changes how typed
    // codes are read: d is entry 68 of the key table, 161, and 6 is entry 22, 215.
    f.lib.KeyMapOn = true;
    f.type("d6<Enter>");
    BoundedString s{255, ""};
    EXPECT_EQ(f.lib.getfield(10, 5, Reverse, 6, STRINGS, "", s), 13);
    EXPECT_EQ(s.bytes, bytes({161, 215}));
    EXPECT_EQ(f.char_at(10, 6), 215);
  }
}

}  // namespace
}  // namespace screenlib
