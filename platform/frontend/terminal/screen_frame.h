#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pc {

class Machine;

// What the display shows at one moment, read from the machine the way the
// monitor reads it: the cells from the CRTC's start address, the cursor from its
// location and shape registers, blink or bright background from the mode control
// byte. Plain data, so the renderer is tested without a machine or a terminal.
struct ScreenFrame {
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kCells = kRows * kCols;

  std::array<uint8_t, kCells * 2> cells{};  // character, attribute
  uint8_t mode = 3;
  // Graphics modes: the picture shrunk to 160x100 dots, eight dots a cell as the
  // Braille patterns draw them (bit n is dot n+1); `cells` are unused.
  bool graphics = false;
  std::array<uint8_t, kCells> dots{};
  bool monochrome = false;    // mode 7: attributes are underline and intensity
  bool blink_enabled = true;  // attribute bit 7 blinks; otherwise it brightens the background
  bool cursor_visible = true;
  int cursor_row = 0;  // 0-based
  int cursor_col = 0;
  uint8_t cursor_start = 6;
  uint8_t cursor_end = 7;
  uint8_t char_height = 8;

  uint8_t ch(int row, int col) const { return cells[static_cast<size_t>((row * kCols + col) * 2)]; }
  uint8_t attr(int row, int col) const { return cells[static_cast<size_t>((row * kCols + col) * 2 + 1)]; }
};

// Whether a row of a text frame is its first cell over and over, as most
// blank rows are; looked at four cells at a time.
inline bool row_is_one_cell(const ScreenFrame& frame, int row) {
  const uint8_t* cells = frame.cells.data() + row * ScreenFrame::kCols * 2;
  static_assert(ScreenFrame::kCols % 4 == 0);
  uint64_t first = 0x0001000100010001ull * (cells[0] | uint64_t{cells[1]} << 8);
  for (int col = 0; col < ScreenFrame::kCols; col += 4) {
    uint64_t four = 0;
    std::memcpy(&four, cells + col * 2, sizeof four);
    if (four != first) return false;
  }
  return true;
}

// Everything capture_frame reads, in a few words: while it stays the same, so does
// the frame, and a front-end need not capture and compare the whole screen.
struct ScreenStamp {
  uint64_t video_generation = 0;
  uint16_t start_address = 0;
  uint16_t cursor_location = 0;
  uint8_t cursor_start = 0;
  uint8_t cursor_end = 0;
  uint8_t mode = 0;
  uint8_t mode_control = 0;
  uint16_t char_height = 0;

  bool operator==(const ScreenStamp&) const = default;
};
ScreenStamp screen_stamp(const Machine& machine);

// Text modes 0 and 1 have 40 columns: each of their cells takes two of the
// frame's, the character and a blank in its colours.
ScreenFrame capture_frame(const Machine& machine);
// The same into a frame kept from one capture to the next, every field of it
// set anew: a front-end capturing at each change spares building a frame.
void capture_frame(const Machine& machine, ScreenFrame& frame);

// Where the frame's cells lie in memory when they are one run of 80-column
// text (the usual case); 0 otherwise.
uint32_t text_frame_address(const Machine& machine);
// The rows (a bit each) of a text frame at `address` that may have been
// written since display memory's count was `since`.
uint32_t text_rows_written_since(const Machine& machine, uint32_t address, uint64_t since);

}  // namespace pc
