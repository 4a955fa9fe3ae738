#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/frontend/terminal/frame_bytes.h"

namespace pc {

// The cursor moves the renderer knows, weighed by their sizes before any is
// built: it weighs many more moves than it sends. Output processing is off,
// so a line feed moves down and keeps the column.
struct CursorMove {
  enum class Way : uint8_t { stay, absolute, along, down, down_from_start, vertical };
  Way way = Way::stay;
  uint8_t size = 0;  // bytes
};

// The shortest move from (cur_row, cur_col), or from a place not known, to
// (row, col), all 0-based. Of moves as short, the first of absolute, along the
// row, down with a move along, down from the row's start, straight up or down.
CursorMove shortest_cursor_move(int cur_row, int cur_col, bool known, int row, int col);
// Writes that move.
void add_cursor_move(FrameBytes& out, CursorMove move, int cur_row, int cur_col, int row, int col);

// The size of the shortest move along `row` from one column to another.
size_t move_along_size(int row, int from, int to);

// CSI n followed by `final_byte`, the count left out where it is 1, and its size.
void add_csi_count(FrameBytes& out, int n, char final_byte);
size_t csi_count_size(int n);

}  // namespace pc
