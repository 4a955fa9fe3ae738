/*
 * Draws and reads text on the design screen, sharing the console's cursor and current attribute.
 * The line reader echoes through put_pen_char and derives each position from the line's length,
 * which keeps the text and its cells in step.
 */
#include "designer/work_screen.h"

#include "platform/pc.h"

namespace designer {

void put_pen_char(Designer& d, int x, int y, uint8_t ch) {
  if (x < 1 || x > 80 || y < 1 || y > 25) return;
  pc::Console& console = d.pc.console;
  d.lib.Wrtchr(static_cast<uint16_t>(x), static_cast<uint16_t>(y), console.text_attr(), ch);
  if (x < 80) {
    console.goto_xy(x + 1, y);
  } else if (y < 25) {
    console.goto_xy(1, y + 1);
  } else {
    // After (80, 25) there is no next cell, so the cursor stays.
    console.goto_xy(x, y);
  }
}

void write_at(Designer& d, int x, int y, std::string_view text) {
  d.pc.console.goto_xy(x, y);
  d.pc.console.write(text);
}

void clear_prompt_area(Designer& d) {
  d.pc.console.goto_xy(40, 1);
  d.pc.console.clr_eol();
}

std::string read_echoed_line(Designer& d, int x, int y, size_t max_chars, int last_x, int last_y) {
  pc::Console& console = d.pc.console;
  std::string line;
  // Cell i of the line lies at (x + i, y), continued on the following rows.
  auto cell_of = [&](size_t i, int& cx, int& cy) {
    // From x = 79, y = 3, character 2 has offset 80 and lands at column 1 of row 4.
    int offset = (x - 1) + static_cast<int>(i);
    cx = offset % 80 + 1;
    cy = y + offset / 80;
  };
  auto fits = [&](size_t i) {
    int cx = 0, cy = 0;
    cell_of(i, cx, cy);
    return cy < last_y || (cy == last_y && cx <= last_x);
  };
  console.goto_xy(x, y);
  for (;;) {
    // Whole key codes, so that an extended key (and the empty word Ctrl-Break
    // leaves) is passed over in one read.
    uint16_t key = d.lib.GetKey();
    if (key > 255 || key == 0) continue;
    auto code = static_cast<uint8_t>(key);
    if (code == 13) return line;
    int cx = 0, cy = 0;
    if (code == 8) {
      if (line.empty()) continue;
      line.pop_back();
      // After the pop, the length is the index of the removed character, whose cell is blanked.
      cell_of(line.size(), cx, cy);
      d.lib.Wrtchr(static_cast<uint16_t>(cx), static_cast<uint16_t>(cy), console.text_attr(), ' ');
      console.goto_xy(cx, cy);
      continue;
    }
    if (code < 32 && code != 9) continue;
    // A full line ignores further characters, while Enter and Backspace, handled above, still
    // work.
    if (line.size() >= max_chars || !fits(line.size())) continue;
    cell_of(line.size(), cx, cy);
    line += static_cast<char>(code);
    put_pen_char(d, cx, cy, code);
  }
}

void chirp(Designer& d) { d.lib.Tone(2000, 10); }

}  // namespace designer
