// The designer's own rules that need no screen: the extension rule, the error
// words, the colour numbers, and the built-in screens' fixed texts and colours.
#include <gtest/gtest.h>

#include <string>

#include "designer/builtin_screens.h"
#include "designer/colour_codes.h"
#include "designer/file_names.h"
#include "platform/runtime/runtime.h"
#include "platform/testing/table_case.h"

namespace designer {
namespace {

// The limit counts the whole result, extension included. DEMO becomes the 8 characters DEMO.Scn,
// while a name that already has 14 characters loses all four of the added ones and comes back
// unchanged. The search for the extension is case-sensitive, so demo.scn gets a second one.
TEST(FileNames, ExtensionIsAddedWhenMissingAndTheResultCut) {
  struct Case {
    const char* name;
    const char* ext;
    size_t max;
    const char* expected;
  };
  const Case cases[] = {
      {"DEMO", ".Scn", 14, "DEMO.Scn"},
      {"DEMO.Scn", ".Scn", 14, "DEMO.Scn"},
      {"demo.scn", ".Scn", 14, "demo.scn.Scn"},
      {"a.Scn.b", ".Scn", 14, "a.Scn.b"},  // contained anywhere
      {"", ".Scn", 14, ".Scn"},
      {"abcdefghijklmn", ".Scn", 14, "abcdefghijklmn"},
      {"plan", ".ASC", 80, "plan.ASC"},
      {"plan.asc", ".ASC", 80, "plan.asc.ASC"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.name, c.ext, c.max);
    EXPECT_EQ(add_extension(c.name, c.ext, c.max), c.expected);
  }
}

TEST(FileNames, ErrorWordsNameTheFileAndTheReasonWithinTheErrorLine) {
  EXPECT_EQ(file_error_message(FileAction::save, "DEMO.Scn", pc::rterr::kDiskWrite),
            "Cannot save DEMO.Scn: disk full");
  // The wording depends on the action as well as the code: for a save, file not found is reported
  // as a missing directory.
  EXPECT_EQ(file_error_message(FileAction::save, "x/DEMO.Scn", pc::rterr::kFileNotFound),
            "Cannot save x/DEMO.Scn: no such directory");
  // A read error is a read error; a file of another size than a screen is the
  // designer's own refusal.
  EXPECT_EQ(file_error_message(FileAction::load, "DEMO.Scn", pc::rterr::kDiskRead),
            "Cannot load DEMO.Scn: read error");
  // The name is 84 characters with its extension. "Cannot save " takes 12 of the 46, the dots 3
  // and ": cannot write there" 20, which leaves 11 for the name. Its end is kept, so the extension
  // stays readable.
  std::string long_name(80, 'n');
  std::string m = file_error_message(FileAction::save, long_name + ".ASC", pc::rterr::kAccessDenied);
  EXPECT_LE(m.size(), 46u);
  EXPECT_EQ(m.substr(0, 15), "Cannot save ...");
  EXPECT_EQ(m.substr(m.size() - 25), "n.ASC: cannot write there");
}

// Each text goes through both readers, since the same digits differ by base: 0010 is 10 in decimal
// but 16 in hexadecimal. Blanks on either side are ignored, and an empty entry, a lone minus or a
// minus between digits reads as 0.
TEST(ColourCodes, DecimalAndHexadecimalReadings) {
  struct Case {
    const char* text;
    int decimal;
    int hex;
  };
  const Case cases[] = {
      {"15", 15, 0x15}, {"0010", 10, 0x10}, {"0097", 97, 0x97}, {"", 0, 0},      {"  7", 7, 7},
      {"-1", -1, -1},   {"-", 0, 0},        {"1-2", 0, 0},      {"ab", 0, 0xAB}, {"12 ", 12, 0x12},
  };
  for (const Case& c : cases) {
    PC_CASE(c.text);
    EXPECT_EQ(read_decimal_entry(c.text), c.decimal);
    EXPECT_EQ(read_hex_entry(c.text), c.hex);
  }
}

// ---------------------------------------------------------------- built-in screens

uint8_t ch(const ScreenImage& s, int x, int y) { return s[cell_offset(x, y)]; }
uint8_t attr(const ScreenImage& s, int x, int y) { return s[cell_offset(x, y) + 1]; }
// Both end columns are included, so the result has x2 - x1 + 1 characters. They are raw code page
// 437 bytes, which match a plain literal only in the ASCII range.
std::string text(const ScreenImage& s, int x1, int x2, int y) {
  std::string out;
  for (int x = x1; x <= x2; ++x) out += static_cast<char>(ch(s, x, y));
  return out;
}
// Checks every cell of the range without stopping at the first mismatch, so one run lists all the
// wrong columns.
void expect_attr(const ScreenImage& s, int x1, int x2, int y, uint8_t a, const char* what) {
  for (int x = x1; x <= x2; ++x) EXPECT_EQ(attr(s, x, y), a) << what << " at (" << x << ", " << y << ")";
}

TEST(BuiltinScreens, TitleFrameAndVersion) {
  const ScreenImage& t = title_screen();
  expect_attr(t, 1, 80, 1, 14, "row 1");
  EXPECT_EQ(ch(t, 1, 2), 218);
  EXPECT_EQ(ch(t, 78, 2), 191);
  EXPECT_EQ(ch(t, 1, 25), 192);
  EXPECT_EQ(ch(t, 78, 25), 217);
  // The frame ends at column 78, so column 79 must still hold the builder's blank fill.
  EXPECT_EQ(ch(t, 79, 10), ' ');
  EXPECT_EQ(ch(t, 1, 18), 195);
  EXPECT_EQ(ch(t, 78, 18), 180);
  expect_attr(t, 1, 78, 18, 14, "divider");
  EXPECT_EQ(text(t, 27, 38, 16), "Version 2.00");
  expect_attr(t, 27, 38, 16, 7, "version");
  // 100 is 0x64, red on brown.
  expect_attr(t, 15, 64, 17, 100, "row 17");
  for (int y = 3; y <= 9; ++y) {
    for (int x = 2; x <= 77; ++x) {
      uint8_t c = ch(t, x, y);
      EXPECT_TRUE(c == ' ' || c == 219 || c == 178) << x << ", " << y;
      EXPECT_EQ(attr(t, x, y), 7);
    }
  }
}

TEST(BuiltinScreens, HelpFramesShareTheirTitleAndCommandLine) {
  struct Case {
    int page;
    int bottom;
  };
  // Page 2 has the shorter frame, so its key line falls on row 23 instead of 25; the row checks
  // below are derived from bottom.
  for (Case c : {Case{1, 24}, Case{2, 22}, Case{3, 24}}) {
    const ScreenImage& p = help_page(c.page);
    bool white = c.page == 3;
    // Page 3 is expected in bright white throughout, so this replaces the colour that the other
    // two pages use at the same place.
    auto a = [&](uint8_t normal) { return white ? uint8_t{15} : normal; };
    EXPECT_EQ(ch(p, 1, 2), 218);
    EXPECT_EQ(ch(p, 27, 2), 196);
    EXPECT_EQ(text(p, 28, 42, 2), "[HELP SCREEN]#" + std::to_string(c.page));
    EXPECT_EQ(ch(p, 43, 2), 196);
    EXPECT_EQ(ch(p, 79, 2), 191);
    expect_attr(p, 1, 40, 2, a(100), "title");
    // The 13 characters of the bracketed title end at column 40, which leaves the # and the digit
    // in yellow.
    expect_attr(p, 41, 42, 2, a(14), "page number");
    EXPECT_EQ(text(p, 2, 77, 3),
              "Command: Tessella screen painter are activated by single or Combination keys");
    // 130 is 0x82: green with the blink bit set.
    expect_attr(p, 2, 8, 3, a(130), "Command");
    expect_attr(p, 9, 51, 3, a(14), "command text");
    expect_attr(p, 52, 77, 3, a(100), "command keys");
    expect_attr(p, 78, 78, 3, a(14), "command end");
    EXPECT_EQ(ch(p, 1, 4), 195);
    EXPECT_EQ(ch(p, 79, 4), 180);
    EXPECT_EQ(ch(p, 1, c.bottom), 192);
    EXPECT_EQ(ch(p, 79, c.bottom), 217);
    EXPECT_EQ(text(p, 1, 76, c.bottom + 1),
              "Press ESC to go back to screen design mode. Press <space bar> for more help.");
    for (int y = 1; y <= 25; ++y) {
      EXPECT_EQ(ch(p, 80, y), ' ');
      EXPECT_EQ(attr(p, 80, y), a(14));
    }
    for (int y = 5; y < c.bottom; ++y) {
      EXPECT_EQ(ch(p, 1, y), 179) << c.page << " row " << y;
      EXPECT_EQ(ch(p, 79, y), 179) << c.page << " row " << y;
      EXPECT_EQ(attr(p, 79, y), a(100));
    }
  }
}

TEST(BuiltinScreens, HelpTextsAndHighlights) {
  const ScreenImage& p1 = help_page(1);
  EXPECT_EQ(text(p1, 2, 78, 5),
            "   To write text: Type in normal character. To upper left cornor:Press HOME. ");
  expect_attr(p1, 2, 3, 5, 14, "before");
  // The highlight starts on the blank before the words and ends on their colon, one cell wider on
  // each side than the words.
  expect_attr(p1, 4, 18, 5, 32, "To write text");
  expect_attr(p1, 19, 44, 5, 14, "between");
  expect_attr(p1, 45, 66, 5, 70, "upper left");
  expect_attr(p1, 9, 9, 9, 70, "delete line");
  expect_attr(p1, 4, 62, 16, 32, "Control-F");
  EXPECT_EQ(text(p1, 2, 68, 23), "   To Quit the program: Easy ! Press Alt-F10 (save your work first)");

  const ScreenImage& p2 = help_page(2);
  expect_attr(p2, 4, 41, 5, 70, "Alt-T");
  expect_attr(p2, 4, 29, 15, 70, "Alt-F2");
  // The cell just past the highlight guards against a range that runs one column too far.
  expect_attr(p2, 30, 30, 15, 14, "after Alt-F2");
  EXPECT_EQ(text(p2, 2, 78, 21), std::string(77, ' '));
  // Page 2's frame ends on row 22 and its key line is row 23, so nothing may be drawn here.
  EXPECT_EQ(text(p2, 1, 80, 24), std::string(80, ' '));

  const ScreenImage& p3 = help_page(3);
  EXPECT_EQ(text(p3, 2, 67, 5), "   To define input field: Press Alternate-F to define input field.");
  EXPECT_EQ(text(p3, 2, 16, 22), " Since Tessella");
}

}  // namespace
}  // namespace designer
