#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"

namespace pc {

// Colour numbers of the text attribute, in the PC's order.
namespace colour {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
                     kLightGray = 7, kDarkGray = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
                     kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15, kBlink = 128;
}

// The text console programs write through: a cursor, a current attribute and a
// window, with writes going straight into video memory (page 0) as the direct-video
// console of the PC does, the cursor kept by the BIOS, and keys read through the
// BIOS keyboard service.
//
// Coordinates are 1-based and relative to the window, as programs see them.
class Console {
 public:
  Console(Machine& machine, Runtime& runtime);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- screen
  void clr_scr();
  void clr_eol();
  void goto_xy(int x, int y);  // a place outside the window is ignored
  int where_x();
  int where_y();
  void window(int x1, int y1, int x2, int y2);  // an invalid window is ignored
  void ins_line();
  void del_line();

  uint8_t text_attr() const { return text_attr_; }
  void set_text_attr(uint8_t attr) { text_attr_ = attr; }
  void text_color(int c);       // 16 or more adds blink
  void text_background(int c);  // 0-7
  void low_video() { text_attr_ = static_cast<uint8_t>(text_attr_ & ~0x08); }
  void high_video() { text_attr_ = static_cast<uint8_t>(text_attr_ | 0x08); }
  void norm_video() { text_attr_ = start_attr_; }

  // Writes at the cursor in the current attribute: 7 bell, 8 back one column,
  // 10 line feed, 13 carriage return; past the right edge output goes on in the
  // next row; a line feed on the bottom row scrolls the window up.
  void write(char ch);
  void write(std::string_view text);
  void write_int(long value, int width = 0);  // right-aligned in `width`
  void write_line(std::string_view text = {});

  // --- keyboard
  bool key_pressed();
  // The character, or 0 and then the scan code at the next call for an extended key.
  char read_key();
  // Line input with echo, Backspace and Enter, up to `max_chars` characters (126
  // as on the PC); the line comes back without its line end.
  std::string read_line(size_t max_chars = 126);

  // Ctrl-Break check, on unless switched off.
  bool check_break() const { return check_break_; }
  void set_check_break(bool on) { check_break_ = on; }
  // Snow-check: wait for the retrace before each video memory write (CGA).
  bool check_snow() const { return check_snow_; }
  void set_check_snow(bool on) { check_snow_ = on; }
  // The retrace wait the snow-free writers use, with interrupts disabled until the
  // caller's store: returns with interrupts off. Used by the console and screenlib.
  void wait_retrace_disable_interrupts();

  // --- sound and time
  void sound(uint32_t hz);
  void no_sound();
  void delay(uint32_t ms) { machine_.delay_ms(ms); }

  // The mode the console started in, and a mode change (clears the screen,
  // resets the window and attribute).
  uint8_t last_mode() const { return last_mode_; }
  void text_mode(uint8_t mode);

  Machine& machine() { return machine_; }

 private:
  struct Cursor {
    int column;  // 0-based screen column
    int row;
  };
  Cursor cursor();
  void set_cursor(int column, int row);
  void put_cell(int column, int row, uint8_t ch, uint8_t attr);
  void scroll_window_up(int lines);
  void check_for_break();
  void reset_window();

  Machine& machine_;
  Runtime& runtime_;
  uint8_t text_attr_ = 0x07;
  uint8_t start_attr_ = 0x07;
  int win_left_ = 0, win_top_ = 0, win_right_ = 79, win_bottom_ = 24;  // 0-based, inclusive
  bool check_break_ = true;
  bool check_snow_ = false;
  bool break_pending_ = false;
  char pending_scan_ = 0;
  uint8_t last_mode_ = 3;
  FarPtr old_break_vector_{};
};

}  // namespace pc
