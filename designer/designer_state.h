#pragma once
#include <cstdint>
#include <string>

#include "generator/commands.h"
#include "screenlib/screenlib.h"

namespace pc {
struct Pc;
}

namespace designer {

// Lengths of the designer's bounded strings.
inline constexpr size_t kScreenNameMax = 14;  // current screen name, last typed file name
inline constexpr size_t kTextLineMax = 80;

// The designer's program-wide state. The design itself is not here: it lives in
// video memory, and the pen is the console's current attribute.
struct DesignerState {
  // The design cursor. The column may stand at 0 or 81 after Backspace in
  // column 1 or typing in column 80; the next arrow key wraps it back.
  int cursor_x = 5;
  int cursor_y = 5;
  uint16_t key = 0;  // the last key the loop read

  bool erase = false;
  bool paint = false;
  bool graphic = false;
  int style_index = 0;      // the style the next Tab selects
  char style_letter = 0;    // no style until the first Tab
  uint16_t paint_attr = 0;  // its low byte is what PAINT applies
  screenlib::BoundedString colour_code{4, "0010"};

  std::string last_file_name;  // as typed at the last binary load or save, with the extension added
  int field_x = 0;
  int field_y = 0;
  std::string text_line;

  // The fields, the generator's answers, the current screen name and what is
  // known of its field file.
  generator::FieldSession design;
};

// What every designer command works on: the virtual PC, the library and the state.
struct Designer {
  pc::Pc& pc;
  screenlib::ScreenLib& lib;
  DesignerState& state;
};

}  // namespace designer
