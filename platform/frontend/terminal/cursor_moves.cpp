/*
 * Picks the cheapest way to bring the terminal's cursor to a cell by counting the bytes of each
 * candidate, and writes the chosen one to a FrameBytes. shortest_cursor_move returns only the way
 * and its size, so add_cursor_move has to be given the same positions to work out the distances
 * again. Moves within a row go through along_row_choice both when sized and when written, which
 * keeps the counted and the written bytes the same.
 */
#include "platform/frontend/terminal/cursor_moves.h"

#include <algorithm>
#include <cstdlib>

namespace pc {

namespace {

size_t digits(int n) {
  // Rows, columns and counts: one or two digits, most often.
  if (n < 10) return 1;
  if (n < 100) return 2;
  // The loop adds a digit for each power of ten from 1000 up: 1234 / 1000 leaves 1, one turn, so
  // 4.
  size_t count = 3;
  for (n /= 1000; n > 0; n /= 10) ++count;
  return count;
}

// The shortest move along a row from one column to another.
enum class AlongRow : uint8_t { stay, column, carriage_return, right, backspace, left };
AlongRow along_row_choice(int from, int to, size_t& size) {
  size = 0;
  if (from == to) return AlongRow::stay;
  AlongRow best = AlongRow::column;
  size = 3 + digits(to + 1);
  auto consider = [&](AlongRow way, size_t way_size) {
    // Only a strictly smaller way wins, so a tie keeps the earlier one: from column 0 to 5, column
    // and right both take 4 bytes and column stays.
    if (way_size < size) {
      best = way;
      size = way_size;
    }
  };
  if (to == 0) consider(AlongRow::carriage_return, 1);
  if (to > from) consider(AlongRow::right, csi_count_size(to - from));
  if (to < from) {
    if (to == from - 1)
      consider(AlongRow::backspace, 1);
    else
      consider(AlongRow::left, csi_count_size(from - to));
  }
  return best;
}

size_t along_row_size(int from, int to) {
  size_t size = 0;
  along_row_choice(from, to, size);
  return size;
}

void add_along_row(FrameBytes& out, int from, int to) {
  size_t size = 0;
  switch (along_row_choice(from, to, size)) {
    case AlongRow::stay: break;
    case AlongRow::column:
      out += "\x1b[";
      out.add_number(to + 1);
      out += 'G';
      break;
    case AlongRow::carriage_return: out += '\r'; break;
    case AlongRow::right: add_csi_count(out, to - from, 'C'); break;
    case AlongRow::backspace: out += '\b'; break;
    case AlongRow::left: add_csi_count(out, from - to, 'D'); break;
  }
}

// The size of the cursor position sequence add_cursor_move writes.
size_t absolute_move_size(int row, int col) {
  if (row == 0 && col == 0) return 3;
  // Column 0 is left out, as the terminal takes a missing column as the first; row 4, column 9 is
  // ESC [ 5 ; 10 H, 7 bytes.
  return 3 + digits(row + 1) + (col > 0 ? 1 + digits(col + 1) : 0);
}

}  // namespace

// n must be at least 1, since a terminal reads a count of 0 as 1.
size_t csi_count_size(int n) { return 3 + (n != 1 ? digits(n) : 0); }

void add_csi_count(FrameBytes& out, int n, char final_byte) {
  out += "\x1b[";
  if (n != 1) out.add_number(n);
  out += final_byte;
}

size_t move_along_size(int row, int from, int to) {
  if (from == to) return 0;
  return std::min(absolute_move_size(row, to), along_row_size(from, to));
}

CursorMove shortest_cursor_move(int cur_row, int cur_col, bool known, int row, int col) {
  using Way = CursorMove::Way;
  if (known && row == cur_row && col == cur_col) return {};
  Way way = Way::absolute;
  size_t size = absolute_move_size(row, col);
  auto consider = [&](Way candidate, size_t candidate_size) {
    if (candidate_size < size) {
      way = candidate;
      size = candidate_size;
    }
  };
  // Relative moves from where the cursor is.
  if (known && row == cur_row) {
    consider(Way::along, along_row_size(cur_col, col));
  } else if (known && row > cur_row && row - cur_row <= 2) {
    // One line feed a row, so the distance is also the size; the limit of 2 matches the two line
    // feeds add_cursor_move has to cut from.
    auto down = static_cast<size_t>(row - cur_row);
    consider(Way::down, down + along_row_size(cur_col, col));
    consider(Way::down_from_start, 1 + down + along_row_size(0, col));
  } else if (known && col == cur_col) {
    consider(Way::vertical, csi_count_size(std::abs(row - cur_row)));
  }
  // Fits in a byte: the absolute move is the upper bound, at most 24 bytes with two ten-digit
  // numbers.
  return {way, static_cast<uint8_t>(size)};
}

void add_cursor_move(FrameBytes& out, CursorMove move, int cur_row, int cur_col, int row, int col) {
  using Way = CursorMove::Way;
  // Clamped at 0 because a negative distance would turn into a huge count when cast.
  const std::string_view down =
      std::string_view("\n\n").substr(0, static_cast<size_t>(std::max(row - cur_row, 0)));
  switch (move.way) {
    case Way::stay: break;
    case Way::absolute:
      out += "\x1b[";
      if (row != 0 || col != 0) {
        out.add_number(row + 1);
        if (col > 0) {
          out += ';';
          out.add_number(col + 1);
        }
      }
      out += 'H';
      break;
    case Way::along: add_along_row(out, cur_col, col); break;
    case Way::down:
      out += down;
      add_along_row(out, cur_col, col);
      break;
    case Way::down_from_start:
      out += '\r';
      out += down;
      add_along_row(out, 0, col);
      break;
    case Way::vertical:
      if (row > cur_row)
        add_csi_count(out, row - cur_row, 'B');
      else
        add_csi_count(out, cur_row - row, 'A');
      break;
  }
}

}  // namespace pc
