/*
 * Runs the designer's three colour dialogs over the screen being edited. Each saves the whole
 * screen to a spare page, draws a menu or chart, reads a number, and puts the screen back before
 * the colour is used. The foreground and background dialogs read decimal and set the console's
 * colours; the chart reads hexadecimal and leaves an attribute in the designer's state. They share
 * one save page, so a dialog must load it before another saves.
 */
#include "designer/colour_dialogs.h"

#include <array>

#include "designer/colour_codes.h"
#include "designer/cp437_text.h"
#include "designer/work_screen.h"
#include "platform/pc.h"
#include "screenlib/key_codes.h"

namespace designer {
namespace {

constexpr uint16_t kSavePage = 3;

constexpr std::array<Cp437Text, 16> kColourMenu = {
    cp437("┌────────────────────────────────────┐"), cp437("│      COLOR SELECTION MENU          │"),
    cp437("├────────────────┬───────────────────┤"), cp437("│ Dark Color     │  Bright Color     │"),
    cp437("├────────────────┼───────────────────┤"), cp437("│ 0 Black        │  8  Dark grey     │"),
    cp437("│ 1 Blue         │  9  LightBlue     │"), cp437("│ 2 Green        │  10 LightGreen    │"),
    cp437("│ 3 Cyan         │  11 LightCyan     │"), cp437("│ 4 Red          │  12 LightRed      │"),
    cp437("│ 5 Magenta      │  13 LightMagenta  │"), cp437("│ 6 Brown        │  14 Yellow        │"),
    cp437("│ 7 Lightgrey    │  15 White         │"), cp437("├────────────────┴───────────────────┤"),
    cp437("│Add 16 to number for Blinking video │"), cp437("└────────────────────────────────────┘"),
};

// The codes are hexadecimal parts of one attribute to be added up: 80 for blinking, 40 for a red
// background and 02 for green give C2.
constexpr std::array<Cp437Text, 14> kColourChart = {
    cp437("┌────────────────────────────────────────────┐"),
    cp437("│COLOR REFERENCE CHART                       │"),
    cp437("│────────────────────────────────────────────│"),
    cp437("│FOREGROUND COLOR                            │"),
    cp437("│00  BLACK  01  BLUE  02  GREEN  03  CYAN    │"),
    cp437("│04  RED    05  MAGENTA 06 BROWN  07 GREY    │"),
    cp437("│                       80 BLINKING          │"),
    cp437("│BACKGROUND COLOR                            │"),
    cp437("│00  BLACK  10  BLUE  20 GREEN  30 CYAN      │"),
    cp437("│40  RED    50  MAGENTA  60 BROWN 70 GREY    │"),
    cp437("│                                            │"),
    cp437("│ENTER COLOR NO:                             │"),
    cp437("│                                            │"),
    cp437("└────────────────────────────────────────────┘"),
};

template <size_t N>
constexpr bool all_of_width(const std::array<Cp437Text, N>& lines, size_t width) {
  // Counts converted cells, so a box-drawing character of several source bytes counts as one.
  for (const Cp437Text& line : lines) {
    if (line.size != width) return false;
  }
  return true;
}
// A line of the wrong length would give the box a ragged edge; this turns it into a build error.
static_assert(all_of_width(kColourMenu, 38));
static_assert(all_of_width(kColourChart, 46));

template <size_t N>
void write_lines(Designer& d, int x, int first_row, const std::array<Cp437Text, N>& lines) {
  for (size_t i = 0; i < N; ++i) write_at(d, x, first_row + static_cast<int>(i), lines[i].view());
}

// Asks for a number at (x, y) until the field is left with Enter; every other
// ending key returns to the same field.
void read_until_enter(Designer& d, uint16_t x, uint16_t y, uint16_t len, std::string_view picture,
                      screenlib::BoundedString& entry) {
  while (d.lib.getfield(x, y, screenlib::Reverse, len, screenlib::INTEGERS, picture, entry) !=
         screenlib::key::kEnter) {
  }
}

void save_page(Designer& d) { d.lib.SavePic(1, 1, 80, 25, kSavePage); }
void load_page(Designer& d) { d.lib.LoadPic(1, 1, 80, 25, kSavePage); }

}  // namespace

void foreground_dialog(Designer& d) {
  save_page(d);
  // Covers columns 25 to 62 and rows 4 to 19, which leaves row 1 free for the question.
  write_lines(d, 25, 4, kColourMenu);
  clear_prompt_area(d);
  write_at(d, 40, 1, "Foreground Color:");
  screenlib::BoundedString entry{2, "15"};
  read_until_enter(d, 59, 1, 2, "99", entry);
  // Typing 20 gives 0x14: bit 4 is set and the low four bits are 4, so the pen is blinking red. An
  // empty field reads as 0, black.
  int v = read_decimal_entry(entry.bytes);
  load_page(d);
  // The restored picture includes the prompt rows as they were when saved, so they are cleared
  // again.
  clear_prompt_area(d);
  // A value with any of bits 4-7 set gives a blinking pen in its low four bits.
  d.pc.console.text_color(v & 0xFF);
}

void background_dialog(Designer& d) {
  save_page(d);
  clear_prompt_area(d);
  write_at(d, 40, 1, "Background Color:");
  write_lines(d, 25, 4, kColourMenu);
  screenlib::BoundedString entry{2, "0"};
  read_until_enter(d, 59, 1, 2, "99", entry);
  int v = read_decimal_entry(entry.bytes);
  // The menu is taken away before the second question, so that the user answers it with the design
  // in view.
  load_page(d);

  screenlib::BoundedString answer{1, "N"};
  clear_prompt_area(d);
  write_at(d, 40, 1, "Whole screen(Y/N:");
  // The ending key is ignored here, so whichever key leaves the field accepts the answer as it
  // stands; N is the default because Y clears the screen.
  d.lib.getfield(59, 1, screenlib::Reverse, 1, screenlib::STRINGS, "A", answer);
  clear_prompt_area(d);
  // Set before the clearing below, so that the cleared screen takes the new background.
  d.pc.console.text_background(v & 0xFF);
  if (answer.bytes == "Y" || answer.bytes == "y") d.pc.console.clr_scr();
}

void paint_colour_chart(Designer& d) {
  DesignerState& s = d.state;
  save_page(d);
  write_lines(d, 1, 2, kColourChart);
  // Row 13 is the chart's twelfth line, drawn from row 2, and column 18 is just past "ENTER COLOR
  // NO:". The entry lives in the designer's state, so the last code is still there when the chart
  // is next opened.
  read_until_enter(d, 18, 13, 4, "9999", s.colour_code);
  // "0042" becomes 0x42, green on red; read as decimal it would be 0x2A, another colour.
  s.paint_attr = static_cast<uint16_t>(read_hex_entry(s.colour_code.bytes));
  load_page(d);
}

}  // namespace designer
