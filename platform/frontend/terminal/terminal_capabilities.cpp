#include "platform/frontend/terminal/terminal_capabilities.h"

#include <algorithm>

namespace pc {

namespace {

// The id of the kitty graphics query, so that its answer is told from others.
constexpr int kGraphicsQueryId = 31;
// XTWINOPS 22 and 23 with 0: the icon and window titles onto the terminal's
// stack of titles, and back.
constexpr const char* kTitlePush = "\x1b[22;0t";
constexpr const char* kTitlePop = "\x1b[23;0t";
// The cell and the text area in pixels.
constexpr const char* kCellSizeQuestions = "\x1b[16t\x1b[14t";

// A pixel size that can be a cell's: fonts are neither one pixel nor a screen high.
bool plausible_cell(CellSize c) { return c.width >= 2 && c.width <= 256 && c.height >= 2 && c.height <= 512; }

CellSize per_cell(CellSize area, int cols, int rows) {
  if (!area.known() || cols <= 0 || rows <= 0) return {};
  return CellSize{area.width / cols, area.height / rows};
}

}  // namespace

std::string start_up_questions() {
  // The kitty graphics query transmits a 1x1 image that is only checked (a=q),
  // never stored; terminals without the protocol ignore the string. A
  // multiplexer may take it for a title instead (tmux makes an APC string its
  // pane's title): the title is pushed before it and popped after it, so that
  // it comes back in the same read and nothing of the query is ever shown.
  return std::string("\x1b[?u\x1b[?2026$p") + kTitlePush + "\x1b_Gi=" + std::to_string(kGraphicsQueryId) +
         ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\" + kTitlePop + kCellSizeQuestions + "\x1b[>q" +
         kDeviceAttributesQuestion;
}

std::string resize_questions() { return std::string(kCellSizeQuestions) + kDeviceAttributesQuestion; }

bool take_reply(TerminalCapabilities& caps, const TermEvent& e) {
  TerminalCapabilities before = caps;
  switch (e.kind) {
    case TermEvent::Kind::graphics_reply:
      if (e.value == kGraphicsQueryId) caps.kitty_graphics = e.text == "OK";
      break;
    case TermEvent::Kind::device_attributes:
      caps.answered = true;
      caps.sixel = std::find(e.attributes.begin(), e.attributes.end(), 4) != e.attributes.end();
      break;
    case TermEvent::Kind::window_report:
      // CSI 6 ; height ; width t is the cell, CSI 4 ; height ; width t the text area.
      if (e.value == 6) caps.reported_cell = CellSize{e.col, e.row};
      if (e.value == 4) caps.reported_area = CellSize{e.col, e.row};
      break;
    case TermEvent::Kind::terminal_version: caps.iterm2_images = e.text.rfind("iTerm2", 0) == 0; break;
    default: return false;
  }
  return caps.answered != before.answered || caps.kitty_graphics != before.kitty_graphics ||
         caps.sixel != before.sixel || caps.iterm2_images != before.iterm2_images ||
         caps.reported_cell != before.reported_cell || caps.reported_area != before.reported_area;
}

CellSize cell_size(const TerminalCapabilities& caps, int cols, int rows) {
  for (CellSize c : {caps.reported_cell, per_cell(caps.reported_area, cols, rows),
                     per_cell(caps.window_pixels, cols, rows)}) {
    if (plausible_cell(c)) return c;
  }
  return {};
}

TerminalGraphics choose_terminal_graphics(const TerminalCapabilities& caps, TerminalGraphics setting,
                                          int cols, int rows) {
  if (setting != TerminalGraphics::automatic) return setting;
  if (caps.kitty_graphics) return TerminalGraphics::kitty;
  if (caps.sixel && cell_size(caps, cols, rows).known()) return TerminalGraphics::sixel;
  if (caps.iterm2_images) return TerminalGraphics::iterm2;
  return TerminalGraphics::symbols;
}

}  // namespace pc
