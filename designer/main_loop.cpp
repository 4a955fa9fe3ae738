#include "designer/main_loop.h"

#include <string>
#include <string_view>

#include "designer/builtin_screens.h"
#include "designer/colour_dialogs.h"
#include "designer/file_commands.h"
#include "designer/help_pages.h"
#include "designer/line_styles.h"
#include "designer/work_screen.h"
#include "generator/commands.h"
#include "platform/pc.h"
#include "screenlib/key_codes.h"

namespace designer {
namespace {

namespace key = screenlib::key;
using screenlib::Reverse;

// ---------------------------------------------------------------- indicators

// An indicator on row 1: its word in reverse while on, as many blanks while off.
void show_indicator(Designer& d, uint16_t x, std::string_view word, bool on) {
  if (on)
    d.lib.Wrttxt(x, 1, Reverse, word);
  else
    write_at(d, x, 1, std::string(word.size(), ' '));
}

void show_graphic(Designer& d, bool on) { show_indicator(d, 60, "GRAPHIC", on); }

void show_erase(Designer& d, bool on) { show_indicator(d, 40, "ERASE", on); }

void show_paint(Designer& d, bool on) { show_indicator(d, 30, "PAINT", on); }

// ---------------------------------------------------------------- movement

// Arrow keys move the cursor round the drawing area: rows 2-25, columns 1-80.
void wrap(DesignerState& s) {
  if (s.cursor_y < 2) s.cursor_y = 25;
  if (s.cursor_y > 25) s.cursor_y = 2;
  if (s.cursor_x > 80) s.cursor_x = 1;
  if (s.cursor_x < 1) s.cursor_x = 80;
}

// The move rule, on the cell moved to: blank it, paint it, draw on it, in that
// order, so a line drawn with ERASE on still shows and a painted and drawn cell
// ends in the pen.
void move(Designer& d, Direction direction) {
  DesignerState& s = d.state;
  switch (direction) {
    case Direction::up: --s.cursor_y; break;
    case Direction::down: ++s.cursor_y; break;
    case Direction::left: --s.cursor_x; break;
    case Direction::right: ++s.cursor_x; break;
  }
  wrap(s);
  if (s.erase) put_pen_char(d, s.cursor_x, s.cursor_y, ' ');
  if (s.paint) {
    d.lib.Wrtatr(static_cast<uint16_t>(s.cursor_x), static_cast<uint16_t>(s.cursor_y),
                 static_cast<uint16_t>(s.paint_attr & 0xFF), 1);
  }
  if (s.graphic) {
    if (auto ch = line_char(s.style_letter, direction)) put_pen_char(d, s.cursor_x, s.cursor_y, *ch);
  }
}

// ---------------------------------------------------------------- the keys

void select_next_style(Designer& d) {
  DesignerState& s = d.state;
  const LineStyle& style = kLineStyles[static_cast<size_t>(s.style_index)];
  s.graphic = true;
  show_graphic(d, true);
  write_at(d, 70, 1, style.name);
  s.style_letter = style.letter;
  s.style_index = (s.style_index + 1) % kLineStyleCount;
}

void draw_piece(Designer& d, uint16_t key) {
  DesignerState& s = d.state;
  if (!s.graphic) return;
  Piece piece = piece_for(s.style_letter, static_cast<PieceKey>(key - key::kF1));
  for (int i = 0; i < piece.count; ++i) {
    const PieceCell& cell = piece.cells[static_cast<size_t>(i)];
    put_pen_char(d, s.cursor_x + cell.dx, s.cursor_y + cell.dy, cell.ch);
  }
}

// A typed character goes at the cursor, which then moves right. Past column 80
// the column stands at 81 until an arrow key wraps it; nothing more is written
// there, so typing never runs into the next row.
void type_char(Designer& d, uint8_t ch) {
  DesignerState& s = d.state;
  if (s.cursor_x < 1 || s.cursor_x > 80) return;
  put_pen_char(d, s.cursor_x, s.cursor_y, ch);
  ++s.cursor_x;
}

// Backspace blanks the cell left of the cursor and stays on it; in column 1 the
// column goes to 0 and nothing is written.
void backspace(Designer& d) {
  DesignerState& s = d.state;
  if (s.cursor_x < 1) return;
  --s.cursor_x;
  if (s.cursor_x >= 1) put_pen_char(d, s.cursor_x, s.cursor_y, ' ');
}

void delete_row(Designer& d) {
  d.pc.console.goto_xy(1, d.state.cursor_y);
  d.pc.console.del_line();
}

void insert_row(Designer& d) {
  d.pc.console.goto_xy(1, d.state.cursor_y);
  d.pc.console.ins_line();
}

// Ctrl-T: one line typed with echo from the cursor. The characters stay where
// they were echoed; the cursor goes back to where the line began.
void text_entry(Designer& d) {
  DesignerState& s = d.state;
  pc::Console& console = d.pc.console;
  s.cursor_x = console.where_x();
  s.cursor_y = console.where_y();
  chirp(d);
  write_at(d, 30, 1, "TEXT");
  s.text_line = read_echoed_line(d, s.cursor_x, s.cursor_y, kTextLineMax, 80, 25);
  chirp(d);
  write_at(d, 30, 1, "EDIT");
  console.goto_xy(s.cursor_x, s.cursor_y);
}

// Alt-F applies once the screen has a name, that is after a binary load or save.
void define_field(Designer& d) {
  DesignerState& s = d.state;
  if (s.design.current_screen_name.empty() || s.last_file_name.empty()) return;
  s.field_x = d.pc.console.where_x();
  s.field_y = d.pc.console.where_y();
  generator::FieldDefinitionCommand(d.pc, d.lib, s.design.fields, s.field_x, s.field_y);
}

void generate(Designer& d) {
  DesignerState& s = d.state;
  generator::GeneratorCommand(d.pc, d.lib, s.design, s.last_file_name);
}

void handle_key(Designer& d, uint16_t key) {
  DesignerState& s = d.state;
  if ((key >= 32 && key <= 123) || (key >= 126 && key <= 255)) {
    type_char(d, static_cast<uint8_t>(key));
    return;
  }
  if (key >= key::kF1 && key <= key::kF9) {
    draw_piece(d, key);
    return;
  }
  switch (key) {
    case key::kBackspace: backspace(d); break;
    case key::kTab: select_next_style(d); break;
    case key::kIns:
      s.graphic = !s.graphic;
      show_graphic(d, s.graphic);
      break;
    case key::kDel:
      s.erase = !s.erase;
      show_erase(d, s.erase);
      break;
    case key::kF10:
      s.paint = !s.paint;
      show_paint(d, s.paint);
      break;
    case key::kUp: move(d, Direction::up); break;
    case key::kDown: move(d, Direction::down); break;
    case key::kLeft: move(d, Direction::left); break;
    case key::kRight: move(d, Direction::right); break;
    case key::kHome:
      s.cursor_x = 1;
      s.cursor_y = 2;
      break;
    case key::kEnd:
      s.cursor_x = 1;
      s.cursor_y = 23;
      break;
    case key::kCtrlY: delete_row(d); break;
    case key::kCtrlN: insert_row(d); break;
    case key::kCtrlT: text_entry(d); break;
    case key::kCtrlF: foreground_dialog(d); break;
    case key::kCtrlB: background_dialog(d); break;
    case key::kAltC: paint_colour_chart(d); break;
    case key::kAltH: help_command(d); break;
    case key::kAltF1: save_screen_command(d); break;
    case key::kAltF2: load_screen_command(d); break;
    case key::kAltT: save_ascii_command(d); break;
    case key::kAltL: load_ascii_command(d); break;
    case key::kAltF: define_field(d); break;
    case key::kAltG: generate(d); break;
    default: break;  // keys without a command, '|' and '}' among them
  }
}

}  // namespace

void start_designer(Designer& d) {
  DesignerState& s = d.state;
  pc::Console& console = d.pc.console;
  // Ctrl-Break must not end a design in progress; the check is off from the
  // very start, so a break pressed on the title cannot end the run either.
  console.set_check_break(false);
  d.lib.PutScreen(title_screen().data());
  s.design.current_screen_name.clear();
  s.last_file_name.clear();
  s.colour_code.assign("0010");
  d.lib.GetKey();

  s.design.names = generator::GeneratorNames{};
  s.paint = false;
  s.graphic = false;
  s.style_index = 0;

  console.clr_scr();
  s.cursor_x = 5;
  s.cursor_y = 5;
  console.goto_xy(1, 25);
  console.clr_eol();
  write_at(d, 1, 25, "Move the cursor or Press Alt-H for Help ");
  write_at(d, 1, 1, "Col:");
  write_at(d, 8, 1, "Row:");
  d.lib.CursorSize(0, 13);
}

void run_designer(Designer& d) {
  DesignerState& s = d.state;
  pc::Console& console = d.pc.console;
  do {
    console.goto_xy(5, 1);
    console.write_int(s.cursor_x, 2);
    console.goto_xy(13, 1);
    console.write_int(s.cursor_y, 2);
    console.goto_xy(s.cursor_x, s.cursor_y);
    s.key = d.lib.GetKey();
    handle_key(d, s.key);
  } while (s.key != key::kAltF10);
}

void end_designer(Designer& d) {
  d.pc.console.clr_scr();
  d.pc.console.write_line("Normal termination -- Tessella 2.00 --");
}

}  // namespace designer
