#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "designer/designer_state.h"

namespace designer {

// Writes one character in the pen (the console's current attribute) at (x, y)
// and leaves the console cursor on the next cell, as a console write does. The
// cell is stored directly, so that writing the bottom-right cell never scrolls
// the design up the way a console write there would. A place off the screen
// writes nothing.
void put_pen_char(Designer& d, int x, int y, uint8_t ch);

// Writes `text` through the console at (x, y) in the pen.
void write_at(Designer& d, int x, int y, std::string_view text);

// Clears row 1 from column 40 to its end in the pen: where the prompts appear.
void clear_prompt_area(Designer& d);

// One line typed with echo from (x, y), ended by Enter; at most `max_chars`
// characters, and never past `last_x` on row `last_y`. The echo goes on in the
// next row at the right edge but never beyond the last cell, so typing can
// neither scroll the design nor run out of the given area. Backspace takes back
// the last character; extended keys take no part.
std::string read_echoed_line(Designer& d, int x, int y, size_t max_chars, int last_x, int last_y);

// A short beep: the designer's 2000 Hz, 10 ms signal.
void chirp(Designer& d);

}  // namespace designer
