#pragma once
#include <cstdint>

#include "platform/machine/registers.h"

namespace pc {

class Machine;

// Vector 10h, the video service: mode set, cursor shape and place, active page,
// window scroll up and down, character reads and writes and the teletype.
void install_bios_video(Machine& machine);
void bios_video_service(Machine& machine, Registers& regs);

// Mode set as function 0 does it (bit 7 of `mode` keeps the memory).
void bios_set_video_mode(Machine& machine, uint8_t mode);

// The cursor of a page as the BIOS keeps it (0-based column and row).
struct CursorPlace {
  int column = 0;
  int row = 0;
};
CursorPlace bios_cursor(const Machine& machine, int page = -1);
void bios_set_cursor(Machine& machine, int column, int row, int page = -1);
void bios_set_cursor_shape(Machine& machine, uint8_t start, uint8_t end);

// Window scroll (functions 6 and 7): `lines` 0 blanks the window.
void bios_scroll(Machine& machine, bool up, int lines, uint8_t attr, int top, int left, int bottom,
                 int right);

// The teletype (function 0Eh): bell, backspace, line feed, carriage return, wrap
// and scroll; other characters are stored keeping the cell's attribute.
void bios_teletype(Machine& machine, uint8_t ch);

}  // namespace pc
