#pragma once
#include <string>

#include "platform/frontend/terminal/key_decoder.h"
#include "platform/frontend/terminal/picture_area.h"
#include "platform/frontend/terminal/terminal_graphics.h"

namespace pc {

// What the terminal said it can do for pictures, gathered from its replies to
// the start-up questions, never guessed from TERM.
struct TerminalCapabilities {
  bool answered = false;        // the DA1 reply came: every earlier question is answered or never will be
  bool kitty_graphics = false;  // the kitty graphics query was answered OK
  bool sixel = false;           // DA1 lists attribute 4
  bool iterm2_images = false;   // XTVERSION names iTerm2
  // Pixel sizes, 0 where unknown: the cell (CSI 16 t), the text area (CSI 14 t)
  // and the window as the terminal tells the kernel (TIOCGWINSZ), in that order
  // of trust.
  CellSize reported_cell;
  CellSize reported_area;
  CellSize window_pixels;
};

// DA1, which every terminal answers, and after the questions before it:
// every batch of questions ends with it, so that its reply says that all the
// answers are in.
inline constexpr const char* kDeviceAttributesQuestion = "\x1b[c";

// Everything the front-end asks at start, in one string: the kitty keyboard
// flags, synchronized output (DECRQM 2026), the kitty graphics query (with the
// title kept), the cell and text area sizes in pixels, the terminal's name
// (XTVERSION), and DA1 last.
std::string start_up_questions();
// Asked again when the window changes size (the font may have changed too),
// with DA1 after them.
std::string resize_questions();

// Takes what a reply says; true when it changed anything.
bool take_reply(TerminalCapabilities& caps, const TermEvent& reply);

// The cell's size in pixels on a terminal of cols x rows cells; unknown (0)
// when the terminal has not said.
CellSize cell_size(const TerminalCapabilities& caps, int cols, int rows);

// What shows the graphics modes: the setting when it names one, else kitty
// graphics, sixel (when the cell size is known, which its pixels need), iTerm2
// images, and coloured symbols where the terminal has none of these.
TerminalGraphics choose_terminal_graphics(const TerminalCapabilities& caps, TerminalGraphics setting,
                                          int cols, int rows);

}  // namespace pc
