// What the bounds count, each at its least:
// - each changed cell's glyph, or for a run of changed blank cells an erase
//   where that is less (3 bytes to the row's end when only blanks follow, else
//   CSI n X);
// - the cursor's moves, as the cheapest of the terminal's moves: an absolute
//   CSI r;c H (parameters of 1 left out), a vertical move (a line feed a row
//   down, ESC M a row up, CSI n A/B, CSI n d) with one along the row (a
//   carriage return, backspaces, tabs to a tab stop and back or on, the
//   glyphs in between written again with their colours taken to be right,
//   CSI n C/D, CSI n G), or CSI n E/F to a row's start and on along it;
// - colours: 4 bytes (the shortest SGR, CSI n m) wherever a written cell
//   needs a colour, blink or underline other than the one set for the cells
//   written before it; a blank needs only its background; what the last
//   frame left set, and whatever an SGR may set besides, is taken to suit;
// - a scroll of a band of rows: the cheapest of delete and insert line at
//   its edges (CSI n M, CSI n L, with the vertical moves to them), a scroll
//   region with CSI n S or T, or lines fed at the screen's last row (reverse
//   indexes at its first); the rows that come in are taken to be erased in
//   whatever colours suit their blanks, and the cursor to stand after the
//   scroll on the first cell that still differs.
#include "bench/terminal/bytes_bound.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/frontend/terminal/renderer.h"
#include "platform/machine/cp437.h"

namespace bench {

namespace {

using pc::ScreenFrame;
constexpr int kRows = ScreenFrame::kRows;
constexpr int kCols = ScreenFrame::kCols;

size_t glyph_bytes(uint8_t code) {
  std::string s;
  pc::append_utf8(s, pc::cp437_glyph(code));
  return s.size();
}

bool blank_glyph(const ScreenFrame& f, int r, int c) { return pc::cp437_glyph(f.ch(r, c)) == U' '; }

size_t digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// A count or place parameter; 1 may be left out.
size_t param(int one_based) { return one_based > 1 ? digits(one_based) : 0; }

size_t vertical(int from, int to) {
  if (from == to) return 0;
  int n = std::abs(to - from);
  size_t plain = to > from ? static_cast<size_t>(n) : static_cast<size_t>(2 * n);
  return std::min({plain, 3 + param(n), 3 + param(to + 1)});
}

size_t rewrite(const ScreenFrame& after, int r, int from, int to) {
  size_t bytes = 0;
  for (int k = from; k < to; ++k) bytes += glyph_bytes(after.ch(r, k));
  return bytes;
}

// Tabs from column `from` until the cursor stands at `stop` or beyond.
size_t tabs(int from, int stop) {
  size_t n = 0;
  for (int at = from; at < stop; at = std::min((at / 8 + 1) * 8, kCols - 1)) ++n;
  return n;
}

// Along a row to the right with plain bytes only.
size_t forward(const ScreenFrame& after, int r, int from, int to) {
  if (from == to) return 0;
  size_t best = rewrite(after, r, from, to);
  int stop_before = to / 8 * 8;
  if (stop_before > from) best = std::min(best, tabs(from, stop_before) + rewrite(after, r, stop_before, to));
  int stop_after = std::min((to + 7) / 8 * 8, kCols - 1);
  if (stop_after > from) best = std::min(best, tabs(from, stop_after) + static_cast<size_t>(stop_after - to));
  return best;
}

size_t along(const ScreenFrame& after, int r, int from, int to) {
  if (from == to) return 0;
  size_t best = std::min(3 + param(std::abs(to - from)), 3 + param(to + 1));
  if (to < from) best = std::min(best, static_cast<size_t>(from - to));
  best = std::min(best, 1 + forward(after, r, 0, to));
  if (to > from) best = std::min(best, forward(after, r, from, to));
  return best;
}

size_t least_move(const ScreenFrame& after, int row, int col, int r, int c) {
  if (r == row && c == col) return 0;
  size_t absolute = 3 + param(r + 1) + (c > 0 ? 1 + digits(c + 1) : 0);
  size_t split = vertical(row, r) + along(after, r, col, c);
  size_t by_line_start = SIZE_MAX;
  if (r != row) {
    int n = std::abs(r - row);
    size_t to_start = 3 + param(n);
    if (r > row) to_start = std::min(to_start, static_cast<size_t>(2 * n));  // ESC E a line
    by_line_start = to_start + along(after, r, 0, c);
  }
  return std::min({absolute, split, by_line_start});
}

// What is known of the colours set on the terminal.
struct SetStyle {
  std::optional<uint8_t> fg;
  std::optional<uint8_t> bg;
  std::optional<bool> blink;
  std::optional<bool> underline;
};

size_t colours_for(SetStyle& set, const pc::CellStyle& need, bool blank) {
  auto conflicts = [](const auto& known, auto value) { return known.has_value() && *known != value; };
  bool change = conflicts(set.bg, need.bg) ||
                (!blank && (conflicts(set.fg, need.fg) || conflicts(set.blink, need.blink) ||
                            conflicts(set.underline, need.underline)));
  if (change) set = {};
  set.bg = need.bg;
  if (!blank) {
    set.fg = need.fg;
    set.blink = need.blink;
    set.underline = need.underline;
  }
  return change ? 4 : 0;
}

// The cheapest scroll of rows [top, bottom] by k, up or down, from the cursor's row.
size_t scroll_bytes(int row, int top, int bottom, int k, bool up) {
  const int last = kRows - 1;
  const size_t lines = 3 + param(k);  // CSI n M, L, S or T
  size_t best = SIZE_MAX;
  if (top == 0 && bottom == last) {
    best = lines;
    best = std::min(best, up ? vertical(row, last) + static_cast<size_t>(k)
                             : vertical(row, 0) + 2 * static_cast<size_t>(k));
  } else {
    size_t region = 3 + (top > 0 ? digits(top + 1) : 0) + (bottom < last ? 1 + digits(bottom + 1) : 0);
    best = region + lines + 3;  // the region (the cursor goes home), the scroll, the full screen again
  }
  // Delete and insert lines: lines deleted at one edge of the band and as many
  // inserted at the other; at the screen's last row one of them does.
  int deleted_at = up ? top : bottom - k + 1;
  int inserted_at = up ? bottom - k + 1 : top;
  if (bottom == last) {
    best = std::min(best, vertical(row, up ? deleted_at : inserted_at) + lines);
  } else {
    best = std::min(best, vertical(row, deleted_at) + lines + vertical(deleted_at, inserted_at) + lines);
    // Inserting first, below the band for an upward scroll (above for a
    // downward one), then deleting.
    int first = up ? bottom + 1 : top;
    int second = up ? top : bottom + 1;
    best = std::min(best, vertical(row, first) + lines + vertical(first, second) + lines);
  }
  return best;
}

}  // namespace

size_t minimum_bytes(const ScreenFrame& before, const ScreenFrame& after) {
  size_t bytes = 0;
  int row = before.cursor_row;
  int col = before.cursor_col;
  SetStyle set;
  auto changed = [&](int r, int c) {
    return before.ch(r, c) != after.ch(r, c) || before.attr(r, c) != after.attr(r, c);
  };
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      if (!changed(r, c)) continue;
      bytes += least_move(after, row, col, r, c);
      int end = c + 1;
      bool blank = blank_glyph(after, r, c);
      bytes += colours_for(set, pc::cell_style(after, after.attr(r, c)), blank);
      size_t glyphs = glyph_bytes(after.ch(r, c));
      if (blank) {
        while (end < kCols && changed(r, end) && blank_glyph(after, r, end)) {
          bytes += colours_for(set, pc::cell_style(after, after.attr(r, end)), true);
          glyphs += glyph_bytes(after.ch(r, end++));
        }
        bool blank_after = true;
        for (int k = end; k < kCols && blank_after; ++k) blank_after = blank_glyph(after, r, k);
        int count = end - c;
        size_t erase = blank_after ? 3 : count == 1 ? 3 : 3 + digits(count);
        glyphs = std::min(glyphs, erase);
      }
      bytes += glyphs;
      row = r;
      col = std::min(end, kCols - 1);
      c = end - 1;
    }
  }
  return bytes + least_move(after, row, col, after.cursor_row, after.cursor_col);
}

size_t minimum_bytes_with_scroll(const ScreenFrame& before, const ScreenFrame& after) {
  size_t least = minimum_bytes(before, after);
  if (least <= 3) return least;
  auto differ = [&](const ScreenFrame& a, size_t cell) {
    return a.cells[cell * 2] != after.cells[cell * 2] || a.cells[cell * 2 + 1] != after.cells[cell * 2 + 1];
  };
  for (int top = 0; top < kRows; ++top) {
    for (int bottom = top + 1; bottom < kRows; ++bottom) {
      for (int k = 1; k <= bottom - top; ++k) {
        for (bool up : {true, false}) {
          size_t scroll = scroll_bytes(before.cursor_row, top, bottom, k, up);
          if (scroll >= least) continue;
          ScreenFrame shifted = before;
          auto row = [&](ScreenFrame& f, int r) { return f.cells.begin() + r * kCols * 2; };
          int incoming = up ? bottom - k + 1 : top;
          if (up) {
            std::copy(row(shifted, top + k), row(shifted, bottom + 1), row(shifted, top));
          } else {
            std::copy_backward(row(shifted, top), row(shifted, bottom - k + 1), row(shifted, bottom + 1));
          }
          for (int r = incoming; r < incoming + k; ++r) {
            for (int c = 0; c < kCols; ++c) {
              auto at = static_cast<size_t>((r * kCols + c) * 2);
              bool suits = blank_glyph(after, r, c);
              shifted.cells[at] = suits ? after.ch(r, c) : ' ';
              shifted.cells[at + 1] = suits ? after.attr(r, c) : 0x07;
            }
          }
          size_t first = 0;
          while (first < static_cast<size_t>(ScreenFrame::kCells) && !differ(shifted, first)) ++first;
          if (first == static_cast<size_t>(ScreenFrame::kCells)) {
            shifted.cursor_row = after.cursor_row;
            shifted.cursor_col = after.cursor_col;
          } else {
            shifted.cursor_row = static_cast<int>(first / kCols);
            shifted.cursor_col = static_cast<int>(first % kCols);
          }
          least = std::min(least, scroll + minimum_bytes(shifted, after));
        }
      }
    }
  }
  return least;
}

size_t redraw_bound(const ScreenFrame& frame) {
  size_t least = SIZE_MAX;
  for (uint8_t background = 0; background < 8; ++background) {
    ScreenFrame erased;
    for (size_t i = 0; i < erased.cells.size(); i += 2) {
      erased.cells[i] = ' ';
      erased.cells[i + 1] = static_cast<uint8_t>(background << 4 | 0x07);
    }
    erased.cursor_row = 0;
    erased.cursor_col = 0;
    least = std::min(least, minimum_bytes(erased, frame));
  }
  return 4 + least;
}

}  // namespace bench
