/*
 * Builds the title and the three help pages as 80 by 25 images while the program is compiled, and
 * hands out references to them. Each image is painted from the back forwards: fills and boxes
 * first, then text, then colour changes over the text, so the order of the drawing calls decides
 * what is seen. The help pages share a frame and differ in a table of rows, which one routine
 * checks and draws. A check that fails throws during constant evaluation, which stops the build.
 * At run time nothing is drawn; the two functions at the end only pick an image.
 */
#include "designer/builtin_screens.h"

#include <array>
#include <string_view>

namespace designer {
namespace {

// Attributes of the built-in screens.
constexpr uint8_t kGrey = 7;          // light grey on black
constexpr uint8_t kYellow = 14;       // yellow on black
constexpr uint8_t kWhite = 15;        // bright white on black
constexpr uint8_t kOnGreen = 32;      // black on green
// The low four bits are the foreground, bits 4 to 6 the background and bit 7 the blink. So 70 is 4
// * 16 + 6, brown (6) on red (4), and 100 is 6 * 16 + 4, the same pair swapped.
constexpr uint8_t kBrownOnRed = 70;   // brown on red
constexpr uint8_t kRedOnBrown = 100;  // red on brown
constexpr uint8_t kBlinkGreen = 130;  // blinking green on black

// ---------------------------------------------------------------- title screen

// The lettering of the name, seven rows high; '#' is a solid block. Each letter
// is seven columns wide, two columns apart, so that the shadow to the right of
// a stroke never touches the next letter.
struct Glyph {
  char letter;
  // Each string must have kGlyphWidth characters, blanks included, because build_title indexes all
  // seven columns.
  std::array<std::string_view, 7> rows;
};

// One entry for each different letter of kName; a new letter in the name needs a glyph here.
constexpr std::array<Glyph, 5> kGlyphs = {{
    {'T', {"#######", "#######", "  ###  ", "  ###  ", "  ###  ", "  ###  ", "  ###  "}},
    {'E', {"#######", "##     ", "##     ", "###### ", "##     ", "##     ", "#######"}},
    {'S', {" ######", "##     ", "##     ", " ##### ", "     ##", "     ##", "###### "}},
    {'L', {"##     ", "##     ", "##     ", "##     ", "##     ", "##     ", "#######"}},
    {'A', {"  ###  ", " ## ## ", "##   ##", "##   ##", "#######", "##   ##", "##   ##"}},
}};

constexpr std::string_view kName = "TESSELLA";
constexpr int kGlyphWidth = 7;
constexpr int kGlyphPitch = 9;
// Eight letters fit from here: the last starts in column 4 + 7 * 9 = 67 and ends in 73, with its
// shadow in 74, inside the box that closes in column 78.
constexpr int kLetteringLeft = 4;
constexpr int kLetteringTop = 3;

constexpr const Glyph& glyph_of(char letter) {
  for (const Glyph& g : kGlyphs) {
    if (g.letter == letter) return g;
  }
  // Reached during constant evaluation, a throw is a compile error, so a letter without a glyph
  // cannot leave a silent gap in the title.
  throw "no glyph for a letter of the name";
}

constexpr ScreenImage build_title() {
  ImageBuilder b(kGrey);
  b.fill(1, 80, 1, 1, ' ', kYellow);
  b.box(1, 78, 2, 25, kGrey);
  b.divider(1, 78, 18, kYellow);

  // Rows 3-9: solid blocks with a medium-shade shadow on their right, where the
  // stroke leaves the next cell free.
  for (size_t i = 0; i < kName.size(); ++i) {
    const Glyph& g = glyph_of(kName[i]);
    int left = kLetteringLeft + static_cast<int>(i) * kGlyphPitch;
    for (size_t r = 0; r < g.rows.size(); ++r) {
      std::string_view row = g.rows[r];
      int y = kLetteringTop + static_cast<int>(r);
      for (int c = 0; c < kGlyphWidth; ++c) {
        if (row[static_cast<size_t>(c)] != '#') continue;
        b.put(left + c, y, 219, kGrey);
        // The width test comes first, so the last column never reads past the row. In "  ###  "
        // only the block at c = 4 has a blank to its right and casts a shadow, at left + 5; a
        // block at c = 6 casts its shadow at left + 7, in the gap between letters.
        bool right_free = c + 1 >= kGlyphWidth || row[static_cast<size_t>(c + 1)] != '#';
        if (right_free) b.put(left + c + 1, y, 178, kGrey);
      }
    }
  }

  // Rows 10-15: a framed banner under the lettering, hatched with back slashes
  // that lean the way the shadows fall.
  constexpr int kBannerLeft = 6, kBannerRight = 73;
  b.box(kBannerLeft, kBannerRight, 10, 15, kRedOnBrown);
  // The loops stay inside the frame: rows 11 to 14, columns 7 to 72.
  for (int y = 11; y <= 14; ++y) {
    for (int x = kBannerLeft + 1; x < kBannerRight; ++x) {
      // Puts a slash in every fourth column and moves the pattern one column left on each row
      // down: columns 9, 13, 17 on row 11, then 8, 12, 16 on row 12.
      b.put(x, y, (x + y) % 4 == 0 ? '\\' : ' ', kRedOnBrown);
    }
  }
  // Written after the hatching so that the words replace it; the blank at each end of the text
  // keeps the slashes off the letters.
  b.centred(kBannerLeft + 1, kBannerRight - 1, 12, kRedOnBrown, " Text screen designer ");
  b.centred(kBannerLeft + 1, kBannerRight - 1, 13, kRedOnBrown, " and data entry generator ");

  b.text(27, 16, kGrey, "Version 2.00");

  // Row 17: a bar from column 15 to 64 with its text centred.
  constexpr std::string_view kMotto = "Draw it once, use it in every program";
  // The bar is 50 columns and the motto 37 characters, so the fill has to come first to colour the
  // cells left over at both ends.
  b.fill(15, 64, 17, 17, ' ', kRedOnBrown);
  b.centred(15, 64, 17, kRedOnBrown, kMotto);

  // Lines that start in column 3 have room for 75 characters before the right side of the box in
  // column 78.
  b.text(3, 19, kYellow, "Draw 80 x 25 text screens with lines, boxes and colours, and save");
  b.text(3, 20, kYellow, "them as binary screen files or as plain text.");
  b.text(3, 21, kGrey, "Define the input fields of a screen and let the generator write a");
  b.text(3, 22, kGrey, "Pascal unit for data entry, editing and display over them.");
  b.text(3, 23, kGrey, "While designing, Alt-H shows help and Alt-F10 ends the program.");
  b.centred(2, 77, 24, kOnGreen, " Press any key to start ");
  return b.image();
}

// ------------------------------------------------------------------ help pages

struct Span {
  // Screen columns, both ends included, not positions in the text.
  int x1 = 0, x2 = 0;
  // 0 marks an unused span, which help_rows skips.
  uint8_t attr = 0;
};

// One line of a help page and up to two stretches of it to recolour; spans left out of the table
// stay at attribute 0.
struct HelpRow {
  int row;
  std::string_view text;
  std::array<Span, 2> spans{};
};

constexpr int kBoxRight = 79;
constexpr int kTextRight = 78;  // the text of a row fills the box to here

// At 76 characters it fits on one row when written from column 1.
constexpr std::string_view kHelpPrompt =
    "Press ESC to go back to screen design mode. Press <space bar> for more help.";

// The frame the three pages share: title bar on row 2, the command line on row
// 3, a divider on row 4, the box closed on `bottom_row` and the prompt below it.
constexpr void help_frame(ImageBuilder& b, char page, int bottom_row) {
  // Clears the whole screen first, so the rows below the prompt are blank on a shorter page. The
  // prompt goes on bottom_row + 1, so bottom_row can be 24 at most.
  b.fill(1, 80, 1, 25, ' ', kYellow);
  b.box(1, kBoxRight, 2, bottom_row, kRedOnBrown);
  b.text(28, 2, kRedOnBrown, "[HELP SCREEN]");
  // The title's 13 characters fill columns 28 to 40, so the '#' and the page digit follow directly
  // in 41 and 42.
  b.put(41, 2, '#', kYellow);
  b.put(42, 2, static_cast<uint8_t>(page), kYellow);

  b.text(2, 3, kYellow, "Command: Tessella screen painter are activated by single or Combination keys");
  // Recolours text already written, so it must follow the text call. Columns 2 to 8 are "Command"
  // without its colon, and 52 to 77 are "single or Combination keys".
  b.paint(2, 8, 3, kBlinkGreen);
  b.paint(52, 77, 3, kRedOnBrown);

  b.divider(1, kBoxRight, 4, kRedOnBrown);
  b.text(1, bottom_row + 1, kYellow, kHelpPrompt);
}

template <size_t N>
constexpr void help_rows(ImageBuilder& b, const std::array<HelpRow, N>& rows) {
  for (const HelpRow& r : rows) {
    // Measured after conversion to code page 437, in screen cells rather than source bytes. Text
    // from column 2 to column 78 has 77 cells; a longer one would overwrite the box's side, and
    // stops the build instead.
    if (static_cast<int>(cp437(r.text).size) > kTextRight - 1) throw "help text wider than its box";
    b.text(2, r.row, kYellow, r.text);
    for (const Span& s : r.spans) {
      if (s.attr != 0) b.paint(s.x1, s.x2, r.row, s.attr);
    }
  }
}

// Text starts in column 2, so index i of a string lands in column i + 2. On row 5 "To write text:"
// starts at index 3 and covers columns 5 to 18; its span begins at 4 to colour the blank before it
// too. Changing the wording means recounting the spans.
constexpr std::array<HelpRow, 19> kPage1 = {{
    {5,
     "   To write text: Type in normal character. To upper left cornor:Press HOME. ",
     {{{4, 18, kOnGreen}, {45, 66, kBrownOnRed}}}},
    {6, "   To mover cursor: Use Cursor Up down left right arrow key", {{{4, 20, kOnGreen}}}},
    {7, "   To start drawing graphics: Press INS to turn on graphic drawing mode.", {{{4, 30, kOnGreen}}}},
    {8, "   Press TAB to select font. Press F1-F9 to draw graphic and use cursor."},
    {9, "   To delete current line: Move cursor to that line and press Control-Y.", {{{4, 27, kBrownOnRed}}}},
    {10,
     "   To insert current line: Move cursor to that line and press Control-N.",
     {{{4, 27, kBrownOnRed}}}},
    {11, "      When finish, press INS to return to text mode"},
    {12,
     "   To do painting: Write text or graphic normally then Alt-C to call up color",
     {{{4, 19, kOnGreen}}}},
    {13, "   table. Enter foreground Number and followed by background number."},
    {14, "   Move the cursor to the area that you want to paint. Press F10 and use"},
    {15, "   cursor to change color. When finish press F10 to turn on/Off painting."},
    {16,
     "   To change forground color while entering text or graphics:Control-F. Then ",
     {{{4, 62, kOnGreen}}}},
    {17, "  enter the number of color code you want to use. Check with your Pascal"},
    {18, "  manual for the color code use by textcolor procedure."},
    {19, "   To change background color: Press Control-B. Then enter the number of", {{{4, 31, kOnGreen}}}},
    {20, "  color code you want to use.  Then press Y to change the whole screen color "},
    {21, "  or press N to change only in the area that you will write text."},
    {22,
     "   To Erase text: Press DEL key and move cursor.(Be sure grphic is off(INS)) ",
     {{{4, 18, kOnGreen}}}},
    {23, "   To Quit the program: Easy ! Press Alt-F10 (save your work first)", {{{4, 24, kOnGreen}}}},
}};

constexpr std::array<HelpRow, 16> kPage2 = {{
    {5,
     "   To save screen as ASCII or text file:Press Alt-T and enter file name to",
     {{{4, 41, kBrownOnRed}}}},
    {6, "   save. Saved ASCII or text file can be called to display with LOADTXT"},
    {7, "   procedure or resave with SAVETXT procedure. ASCII or text file saved can"},
    {8, "   be edit by the Pascal text editor itself."},
    {9,
     "   To load screen as ASCII or text file:Press Alt-L and enter file name to",
     {{{4, 41, kBrownOnRed}}}},
    {10, "   load. (Screen saved as ASCII can be converted to Writeln statement with"},
    {11, "   T option when you want to generater data entry unit.)"},
    {12,
     "   To save screen as BINARY: Press Alt-F1 then enter the file name to save.",
     {{{4, 30, kBrownOnRed}}}},
    {13, "   Saved BINARY file can be called to display with in your application with"},
    {14, "   LOAD_SCN Procedure or resave with SAVE_SCN Procedure."},
    {15,
     "   To load screen as BINARY: Press Alt-F2 then enter the file name to load.",
     {{{4, 29, kBrownOnRed}}}},
    {16, "   (Screen saved as BINARY can also be converted to object file with a"},
    {17, "   program availble with your Pascal disk. Object file can then be"},
    {18, "   linked permanently and pop-up with in your application program.) Check"},
    {19, "   your utility docs or see our Tessella manual for using this approach which"},
    {20, "   we highly recommended."},
}};

// No spans here: build_help repaints this page in one colour at the end, which would wipe them
// out.
constexpr std::array<HelpRow, 19> kPage3 = {{
    {5, "   To define input field: Press Alternate-F to define input field."},
    {6, "                          Answer Questions about field definition (see doc)"},
    {7, "   When finish, press F10 to get back to original screen... or....Press ESC"},
    {8, "   and N or P or E to view or edit the previous data entry field."},
    {9, "   To Generate Pascal Data entry screen Unit:"},
    {10, "      *  You must already have finished drawing your screen."},
    {11, "      *  You must already have defined all the fields definition (see doc)"},
    {12, "       Press Alternate-G (generate) and answer the questions about your"},
    {13, "         data entry screen procedures. (see doc)"},
    {14, "         When finish press F10 to let the program organize and write your"},
    {15, "         Pascal screen unit for you. Or Press ESC to get back to original"},
    {16, "         screen to continue working."},
    {17, "   The generator module require you to answer four main questions."},
    {18, "    1) The name of the pascal unit to be call as uses statement."},
    {19, "    2) The name of the Procedure call to perform data entry."},
    {20, "    3) The name of the procedure call to perform data editing session."},
    {21, "    4) The name of the procedure call to display all the data fields."},
    {22, " Since Tessella gives you many choices on generating data entry screen,"},
    {23, " please check with your manual to take advantage of the program's features."},
}};

// The rows of a page must lie between the divider on row 4 and the bottom row given to help_frame:
// 5 to 23 for a box closed on 24, 5 to 20 for the one closed on 22.
constexpr ScreenImage build_help(int page) {
  ImageBuilder b(kYellow);
  switch (page) {
    case 1:
      help_frame(b, '1', 24);
      help_rows(b, kPage1);
      break;
    case 2:
      help_frame(b, '2', 22);
      help_rows(b, kPage2);
      break;
    default:
      // The third page is one colour throughout.
      help_frame(b, '3', 24);
      help_rows(b, kPage3);
      // Has to come last, since it replaces the colours of the frame and prompt as well as the
      // text.
      for (int y = 1; y <= 25; ++y) b.paint(1, 80, y, kWhite);
      break;
  }
  return b.image();
}

// Being constexpr forces the drawing, and the checks in it, to run in the compiler; the images
// have static storage, so references to them stay valid for the whole run.
constexpr ScreenImage kTitleScreen = build_title();
constexpr std::array<ScreenImage, 3> kHelpPages = {build_help(1), build_help(2), build_help(3)};

}  // namespace

const ScreenImage& title_screen() { return kTitleScreen; }

const ScreenImage& help_page(int page) {
  // Any other number, such as 0 or 4, shows the first page, which also keeps the index below
  // within 0 to 2.
  if (page < 1 || page > 3) page = 1;
  return kHelpPages[static_cast<size_t>(page - 1)];
}

}  // namespace designer
