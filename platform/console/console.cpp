/*
 * Turns a program's text output into character and attribute bytes in video memory, and BIOS
 * keystrokes into characters and edited lines. The window edges are kept as 0-based inclusive
 * screen cells, while callers pass 1-based places relative to the window. The cursor position
 * lives in the BIOS, so drawing code asks for it first and stores it back afterwards. Ctrl-Break
 * only sets a flag in its handler; writes and key reads later act on it. Changing the video mode
 * derives the window and snow setting afresh.
 */
#include "platform/console/console.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>

#include "platform/machine/bios/bios_video.h"

namespace pc {

Console::Console(Machine& machine, Runtime& runtime) : machine_(machine), runtime_(runtime) {
  // Ctrl-Break arrives through vector 1Bh: remember it and act at the next key read
  // or console write, where it is safe to end the program.
  old_break_vector_ = machine_.vectors().get(vec::kCtrlBreak);
  // The handler chains to the one it displaced, so every console in the program
  // (a separately built module has its own) hears the break.
  FarPtr handler = machine_.vectors().register_program("console break", [this](Registers& regs) {
    break_pending_ = true;
    if (!old_break_vector_.is_nil()) machine_.vectors().call(old_break_vector_, regs);
  });
  machine_.vectors().set(vec::kCtrlBreak, handler);

  last_mode_ = machine_.video_mode();
  check_snow_ = machine_.adapter().snow && last_mode_ <= 3;
  reset_window();
  Cursor c = cursor();
  uint32_t at = (uint32_t{machine_.text_segment()} << 4) + static_cast<uint32_t>((c.row * 80 + c.column) * 2);
  // The console takes over the colour already on the screen at the cursor, and norm_video returns
  // to it.
  text_attr_ = start_attr_ = machine_.memory().read8(at + 1);
}

Console::~Console() {
  if (machine_.vectors().get(vec::kCtrlBreak) != old_break_vector_)
    machine_.vectors().set(vec::kCtrlBreak, old_break_vector_);
}

// The BIOS keeps the number of columns but the number of the last row, so only the columns need
// one taken off. A column count of 0 is treated as 1, which keeps the right edge from going
// negative.
void Console::reset_window() {
  win_left_ = 0;
  win_top_ = 0;
  win_right_ = std::max<int>(1, machine_.bda16(bda::kColumns)) - 1;
  win_bottom_ = machine_.bda8(bda::kRows);
}

Console::Cursor Console::cursor() {
  Registers r;
  r.set_ah(0x03);
  r.set_bh(0);
  machine_.intr(vec::kVideoService, r);
  return Cursor{r.dl(), r.dh()};
}

void Console::set_cursor(int column, int row) {
  Registers r;
  r.set_ah(0x02);
  r.set_bh(0);
  r.set_dh(static_cast<uint8_t>(row));
  r.set_dl(static_cast<uint8_t>(column));
  machine_.intr(vec::kVideoService, r);
}

// Vertical retrace (bit 3) is long enough to return at once. A horizontal retrace (bit 0) already
// under way may be nearly over, so it is waited out and the start of the next one is caught.
// Interrupts stay off on return so that nothing delays the caller's store; the caller must call
// sti.
void Console::wait_retrace_disable_interrupts() {
  uint16_t status_port = machine_.adapter().status_port;
  machine_.cli();
  uint8_t s = machine_.in(status_port);
  if (s & 0x08) return;
  while (s & 0x01) {
    s = machine_.in(status_port);
    if (s & 0x08) return;
  }
  while (!(s & 0x01)) s = machine_.in(status_port);
}

// Each cell takes two bytes, character then attribute. In 80 columns, column 2 of row 1 lies at
// (80 + 2) * 2 = 164 bytes into the text segment.
void Console::put_cell(int column, int row, uint8_t ch, uint8_t attr) {
  int columns = std::max<int>(1, machine_.bda16(bda::kColumns));
  uint32_t at =
      (uint32_t{machine_.text_segment()} << 4) + static_cast<uint32_t>((row * columns + column) * 2);
  if (check_snow_) {
    wait_retrace_disable_interrupts();
    machine_.memory().write8(at, ch);
    machine_.memory().write8(at + 1, attr);
    machine_.sti();
  } else {
    machine_.memory().write8(at, ch);
    machine_.memory().write8(at + 1, attr);
  }
}

void Console::scroll_window_up(int lines) {
  bios_scroll(machine_, true, lines, text_attr_, win_top_, win_left_, win_bottom_, win_right_);
}

void Console::check_for_break() {
  if (!break_pending_) return;
  // Cleared even when checking is off, so a break pressed then is dropped and does not fire once
  // checking is switched on.
  break_pending_ = false;
  if (!check_break_) return;
  // Drop the keys that wait, echo ^C and end the program as the run-time does.
  Registers r;
  // Looks before it reads, because the read service would wait for a key once the buffer is empty.
  for (;;) {
    r.set_ah(0x01);
    machine_.vectors().invoke(vec::kKeyboardService, r);
    if (r.flag(Registers::kZero)) break;
    r.set_ah(0x00);
    machine_.vectors().invoke(vec::kKeyboardService, r);
  }
  pending_scan_ = 0;
  check_break_ = false;  // the ^C itself must not trip the check again
  write("^C\r\n");
  runtime_.halt(255);
}

void Console::clr_scr() {
  // Scrolling by 0 lines blanks the whole rectangle.
  bios_scroll(machine_, true, 0, text_attr_, win_top_, win_left_, win_bottom_, win_right_);
  set_cursor(win_left_, win_top_);
}

// Blanks cells without moving the cursor, and stops at the window's edge, not the screen's.
void Console::clr_eol() {
  Cursor c = cursor();
  for (int col = c.column; col <= win_right_; ++col) put_cell(col, c.row, ' ', text_attr_);
}

void Console::goto_xy(int x, int y) {
  // With a window starting at column 10, x = 1 gives 9 + 1 - 1 = 9, the 0-based tenth column.
  int column = win_left_ + x - 1;
  int row = win_top_ + y - 1;
  if (x < 1 || y < 1 || column > win_right_ || row > win_bottom_) return;
  set_cursor(column, row);
}

int Console::where_x() { return cursor().column - win_left_ + 1; }
int Console::where_y() { return cursor().row - win_top_ + 1; }

void Console::window(int x1, int y1, int x2, int y2) {
  int columns = std::max<int>(1, machine_.bda16(bda::kColumns));
  int rows = machine_.bda8(bda::kRows) + 1;
  if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > columns || y2 > rows) return;
  win_left_ = x1 - 1;
  win_top_ = y1 - 1;
  win_right_ = x2 - 1;
  win_bottom_ = y2 - 1;
  set_cursor(win_left_, win_top_);
}

// Scrolls down only the part from the cursor row to the window's bottom, which opens a blank row
// at the cursor and loses the bottom one.
void Console::ins_line() {
  Cursor c = cursor();
  bios_scroll(machine_, false, 1, text_attr_, c.row, win_left_, win_bottom_, win_right_);
}

void Console::del_line() {
  Cursor c = cursor();
  bios_scroll(machine_, true, 1, text_attr_, c.row, win_left_, win_bottom_, win_right_);
}

void Console::text_color(int c) {
  // The old blink bit is masked out, so a colour below 16 also stops blinking. Colour 20 on
  // attribute 1Fh gives 10h + 04h + 80h = 94h.
  text_attr_ = static_cast<uint8_t>((text_attr_ & 0x70) | (c & 0x0F) | (c >= 16 ? 0x80 : 0));
}

void Console::text_background(int c) {
  text_attr_ = static_cast<uint8_t>((text_attr_ & 0x8F) | ((c & 0x07) << 4));
}

void Console::write(char ch) { write(std::string_view(&ch, 1)); }

// The position is followed in a local copy and given to the BIOS once at the end, so the cursor
// does not move with each character. Polling comes first so that a break it brings in is acted on
// before anything is drawn.
void Console::write(std::string_view text) {
  machine_.poll();
  check_for_break();
  Cursor c = cursor();
  for (char byte : text) {
    auto ch = static_cast<uint8_t>(byte);
    switch (ch) {
      case 7: {
        Registers r;
        r.set_ah(0x0E);
        r.set_al(7);
        machine_.intr(vec::kVideoService, r);
        continue;
      }
      // Moves back without erasing and stops at the window's left edge.
      case 8:
        if (c.column > win_left_) --c.column;
        continue;
      case 10:
        if (c.row < win_bottom_)
          ++c.row;
        else
          scroll_window_up(1);
        continue;
      case 13: c.column = win_left_; continue;
      default:
        put_cell(c.column, c.row, ch, text_attr_);
        if (++c.column > win_right_) {
          c.column = win_left_;
          if (c.row < win_bottom_)
            ++c.row;
          else
            scroll_window_up(1);
        }
    }
  }
  set_cursor(c.column, c.row);
}

void Console::write_int(long value, int width) {
  // Right-aligned in `width` cells (left-aligned for a negative width), never
  // cut; the padding and the digits go out as one write, as a formatted
  // number does.
  char digits[24];
  auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
  (void)error;  // 24 characters hold any long
  std::string_view number(digits, static_cast<size_t>(end - digits));
  // Widened before the sign is changed, since the smallest int has no positive counterpart in its
  // own type.
  size_t cells = static_cast<size_t>(width < 0 ? -static_cast<long>(width) : width);
  if (cells <= number.size()) {
    write(number);
    return;
  }
  std::string text(cells, ' ');
  // For 42 in width 5 the digits go in at 5 - 2 = 3, after three blanks; in width -5 they go in at
  // 0.
  text.replace(width < 0 ? 0 : cells - number.size(), number.size(), number);
  write(text);
}

void Console::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

bool Console::key_pressed() {
  // The second half of an extended key counts as a waiting key, though the BIOS buffer no longer
  // holds it.
  if (pending_scan_ != 0) return true;
  Registers r;
  r.set_ah(0x01);
  machine_.intr(vec::kKeyboardService, r);
  check_for_break();
  return !r.flag(Registers::kZero);
}

// Breaks are checked before and after the wait, so one that arrives while the program sits here
// takes effect at once. F10 arrives as 4400h: this call returns 0 and the next returns 44h.
char Console::read_key() {
  check_for_break();
  if (pending_scan_ != 0) {
    char scan = pending_scan_;
    pending_scan_ = 0;
    return scan;
  }
  Registers r;
  r.set_ah(0x00);
  machine_.intr(vec::kKeyboardService, r);
  check_for_break();
  if (r.al() == 0) pending_scan_ = static_cast<char>(r.ah());
  // A Ctrl-Break word (0000) ends the wait without a key to deliver.
  if (r.ax == 0) pending_scan_ = 0;
  return static_cast<char>(r.al());
}

std::string Console::read_line(size_t max_chars) {
  std::string line;
  for (;;) {
    char ch = read_key();
    auto code = static_cast<uint8_t>(ch);
    if (code == 0) {  // extended keys take no part in line input
      // A zero without a scan code has no second half; reading on would swallow the next real key.
      if (pending_scan_ != 0) read_key();
      continue;
    }
    if (code == 13) {
      write("\r\n");
      return line;
    }
    if (code == 8) {
      if (!line.empty()) {
        line.pop_back();
        write("\b \b");
      }
      continue;
    }
    // Tab is kept, and write draws it as a single cell, so one Backspace removes it again.
    if (code < 32 && code != 9) continue;
    // At the limit further characters are dropped without echo, while Backspace and Enter still
    // work.
    if (line.size() < max_chars) {
      line += ch;
      write(ch);
    }
  }
}

void Console::sound(uint32_t hz) {
  if (hz == 0) return no_sound();
  // The timer counts its clock down by this divisor: 440 Hz gives about 2711, or 0A97h, sent as
  // 97h and then 0Ah. Very low tones are held to the 16 bits the channel takes.
  uint32_t divisor = Speaker::kPitHz / hz;
  if (divisor > 0xFFFF) divisor = 0xFFFF;
  machine_.out(port::kPitCommand, 0xB6);
  machine_.out(port::kPitChannel2, static_cast<uint8_t>(divisor));
  machine_.out(port::kPitChannel2, static_cast<uint8_t>(divisor >> 8));
  // Sets the two low bits, the timer gate and the speaker, and keeps the port's other bits, which
  // serve other devices.
  machine_.out(port::kSystemControl, static_cast<uint8_t>(machine_.in(port::kSystemControl) | 3));
}

void Console::no_sound() {
  machine_.out(port::kSystemControl, static_cast<uint8_t>(machine_.in(port::kSystemControl) & ~3));
}

void Console::text_mode(uint8_t mode) {
  Registers r;
  r.set_ah(0x00);
  r.set_al(mode);
  machine_.intr(vec::kVideoService, r);
  // Read back from the machine, so that the snow check follows the mode really set.
  last_mode_ = machine_.video_mode();
  check_snow_ = machine_.adapter().snow && last_mode_ <= 3;
  reset_window();
  text_attr_ = 0x07;
}

}  // namespace pc
