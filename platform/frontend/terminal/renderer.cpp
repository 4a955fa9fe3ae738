#include "platform/frontend/terminal/renderer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/frontend/terminal/cursor_moves.h"
#include "platform/frontend/terminal/row_shift.h"
#include "platform/machine/cp437.h"

namespace pc {

namespace {

constexpr std::array<uint32_t, 16> kPcRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// ANSI numbers colours red-first, the PC blue-first.
constexpr std::array<uint8_t, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(std::string& out, int n) {
  char digits[12];
  out.append(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits));
}

// Per code, whether its glyph is a blank (what an erase leaves).
constexpr std::array<bool, 256> kBlankGlyph = [] {
  std::array<bool, 256> blank{};
  for (size_t code = 0; code < 256; ++code) blank[code] = cp437_glyph(static_cast<uint8_t>(code)) == U' ';
  return blank;
}();

size_t glyph_bytes(uint8_t code) { return cp437_glyph_utf8(code).size(); }

// A cell's eight dots as a Braille pattern; none lit is a blank, which every
// terminal draws.
char32_t dots_glyph(uint8_t bits) { return bits == 0 ? U' ' : static_cast<char32_t>(0x2800 + bits); }

// Lit dots in bright white on black, the graphics adapter's power-on colours.
constexpr CellStyle kDots{15, 0, false, false};

// The mark of the row a 24-row terminal does not show: an arrow pointing to it.
constexpr uint8_t kMarkRowBelow = 0x1F;  // ▼
constexpr uint8_t kMarkRowAbove = 0x1E;  // ▲
constexpr uint8_t kMarkAttribute = 0x70;

bool blank_cell(uint8_t ch, CellStyle s) {
  return (ch == 0 || ch == ' ' || ch == 255) && s.bg == 0 && !s.underline;
}

// Where a row of the shadow (character | attribute << 8 a cell) and the same
// row of a frame's bytes first and last differ, looked at four cells at a
// time; kCols and -1 when they do not.
constexpr int kCellsAWord = 4;
static_assert(ScreenFrame::kCols % kCellsAWord == 0 && std::endian::native == std::endian::little);
uint64_t word_difference(const uint16_t* shown, const uint8_t* cells, int col) {
  uint64_t a = 0;
  uint64_t b = 0;
  std::memcpy(&a, shown + col, sizeof a);
  std::memcpy(&b, cells + col * 2, sizeof b);
  return a ^ b;
}
int first_difference(const uint16_t* shown, const uint8_t* cells) {
  for (int col = 0; col < ScreenFrame::kCols; col += kCellsAWord)
    if (uint64_t x = word_difference(shown, cells, col)) return col + std::countr_zero(x) / 16;
  return ScreenFrame::kCols;
}
int last_difference(const uint16_t* shown, const uint8_t* cells) {
  for (int col = ScreenFrame::kCols - kCellsAWord; col >= 0; col -= kCellsAWord)
    if (uint64_t x = word_difference(shown, cells, col)) return col + (63 - std::countl_zero(x)) / 16;
  return -1;
}

// Shades, box lines and blocks: the glyphs a font draws to their cell's
// edges; of a shadow cell, its character.
bool reaches_cell_edges(uint16_t cell) { return static_cast<uint16_t>((cell & 0xFF) - 0xB0) <= 0xDF - 0xB0; }

}  // namespace

uint32_t pc_colour_rgb(uint8_t colour) { return kPcRgb[colour & 15]; }
uint8_t pc_colour_ansi(uint8_t colour) { return kPcToAnsi[colour & 7]; }

CellStyle cell_style(const ScreenFrame& frame, uint8_t a) {
  CellStyle s;
  if (frame.monochrome) {
    // The monochrome adapter knows black, normal, bright, underline and reverse.
    uint8_t fgbg = a & 0x77;
    if (fgbg == 0x70) {
      s.fg = 0;
      s.bg = 7;
    } else if (fgbg == 0x00) {
      s.fg = 0;
    } else {
      s.fg = (a & 0x08) ? 15 : 7;
      s.underline = (a & 0x07) == 1;
    }
    s.blink = frame.blink_enabled && (a & 0x80) != 0;
    return s;
  }
  s.fg = a & 0x0F;
  if (frame.blink_enabled) {
    s.bg = (a >> 4) & 0x07;
    s.blink = (a & 0x80) != 0;
  } else {
    s.bg = (a >> 4) & 0x0F;
  }
  return s;
}

void TerminalRenderer::choose_styles() {
  ScreenFrame frame;
  frame.blink_enabled = shadow_blink_;
  frame.monochrome = shadow_mono_;
  for (int a = 0; a < 256; ++a) {
    CellStyle s = cell_style(frame, static_cast<uint8_t>(a));
    styles_[static_cast<size_t>(a)] = s;
    blank_looks_empty_[static_cast<size_t>(a)] = blank_cell(' ', s);
  }
}

bool TerminalRenderer::row_used(const ScreenFrame& frame, int row) const {
  if (!frame.graphics) {
    // A blank row is most often one cell over and over: looked at four cells
    // at a time against its first.
    const uint8_t* cells = frame.cells.data() + row * ScreenFrame::kCols * 2;
    if (row_is_one_cell(frame, row))
      return (cells[0] != 0 && cells[0] != ' ' && cells[0] != 255) || !blank_looks_empty_[cells[1]];
  }
  for (int col = 0; col < ScreenFrame::kCols; ++col) {
    if (frame.graphics) {
      if (frame.dots[static_cast<size_t>(row * ScreenFrame::kCols + col)] != 0) return true;
      continue;
    }
    uint8_t ch = frame.ch(row, col);
    if ((ch != 0 && ch != ' ' && ch != 255) || !blank_looks_empty_[frame.attr(row, col)]) return true;
  }
  return false;
}

void TerminalRenderer::set_terminal_size(int cols, int rows) {
  if (cols == term_cols_ && rows == term_rows_) return;
  term_cols_ = cols;
  term_rows_ = rows;
  invalidate();
}

void TerminalRenderer::invalidate() {
  shadow_valid_ = false;
  shadow_is_last_frame_ = false;
  cleared_ = false;
  notice_.clear();
  sgr_known_ = false;
  cursor_known_ = false;
  shown_shape_ = -1;
  shown_visible_ = -1;
}

void TerminalRenderer::render(const ScreenFrame& pc_frame, std::string& out,
                              std::optional<uint32_t> rows_written) {
  bool follows_last = shadow_is_last_frame_;
  shadow_is_last_frame_ = false;
  if (term_cols_ < ScreenFrame::kCols || term_rows_ < ScreenFrame::kRows - 1) {
    FrameBytes notice;
    render_notice(
        "The PC screen needs 80 columns and 25 rows (or 24, showing all but one); this terminal has " +
            std::to_string(term_cols_) + "x" + std::to_string(term_rows_) +
            ". Make it larger to go on; keys wait until then.",
        notice);
    out += notice.view();
    return;
  }
  if (!notice_.empty()) {
    notice_.clear();
    shadow_valid_ = false;
    cleared_ = false;
  }
  last_picture_ = false;
  const ScreenFrame& frame = view_of(pc_frame);
  if (frame.graphics != shadow_graphics_) {
    // The shadow holds text cells or dot cells, never a mix.
    shadow_graphics_ = frame.graphics;
    shadow_valid_ = false;
  }
  if (frame.blink_enabled != shadow_blink_ || frame.monochrome != shadow_mono_) {
    // Every attribute means something else now.
    shadow_valid_ = false;
    shadow_blink_ = frame.blink_enabled;
    shadow_mono_ = frame.monochrome;
    choose_styles();
  }

  FrameBytes body;
  bool scrollable = shadow_valid_ && !frame.graphics && shows_whole_screen();
  // Rows that are as the shadow had them keep their mark of being used,
  // unless the shadow was lost or moved.
  bool every_row = !shadow_valid_ || frame.graphics;
  // Rows nothing wrote to are as the last frame had them, and so as the shadow
  // has them, while nothing since that frame made the shadow unknown.
  bool hinted =
      rows_written && follows_last && shadow_valid_ && !frame.graphics && view_rows_ == ScreenFrame::kRows;
  if (!shadow_valid_ && !cleared_) erase_screen(frame, body);
  rows_written_ = 0;
  if (frame.graphics) {
    render_dots(frame, body);
  } else {
    uint32_t differing = differing_rows(frame, hinted ? *rows_written : ~0u);
    if (scrollable && differing != 0 && scroll_where_cheaper(frame, differing, body)) {
      every_row = true;
      differing = differing_rows(frame);
    }
    render_cells(frame, differing, body);
    shadow_is_last_frame_ = shadow_valid_ && view_rows_ == ScreenFrame::kRows;
  }
  render_cursor(frame, body);

  last_used_row_ = frame.cursor_visible ? frame.cursor_row : 0;
  for (int row = 0; row < view_rows_; ++row) {
    if (every_row || (rows_written_ >> row & 1)) row_used_[static_cast<size_t>(row)] = row_used(frame, row);
    if (row_used_[static_cast<size_t>(row)]) last_used_row_ = std::max(last_used_row_, row);
  }

  if (body.empty()) return;
  bool wrap = synchronized_ && body.size() >= kSyncThreshold;
  if (wrap) out += "\x1b[?2026h";
  out += body.view();
  if (wrap) out += "\x1b[?2026l";
}

void TerminalRenderer::erase_screen(const ScreenFrame& frame, FrameBytes& body) {
  cleared_ = true;
  sgr_known_ = false;
  cursor_known_ = false;
  // A terminal exactly the picture's size is erased in the colours of the
  // frame's commonest blank cell, so those cells are right at once and only the
  // others are sent. A larger one is erased in its own colours, so that its
  // area beyond the picture keeps them (graphics start from that too).
  bool fits = term_cols_ == ScreenFrame::kCols && term_rows_ == view_rows_;
  int commonest_attr = fits && !frame.graphics ? commonest_blank(frame, 0, view_rows_) : -1;
  if (commonest_attr < 0) {
    body += "\x1b[0m\x1b[2J";
    return;
  }
  auto attr = static_cast<uint8_t>(commonest_attr);
  set_style(style_of(attr), body);
  body += "\x1b[2J";
  shadow_.fill(static_cast<uint16_t>(' ' | (attr << 8)));
  shadow_valid_ = true;
}

int TerminalRenderer::commonest_blank(const ScreenFrame& frame, int first_row, int end_row) const {
  // Counted row by row; a row of one cell over and over (most blank rows) at
  // once, four cells at a time against its first.
  std::array<uint16_t, 256> blanks{};
  for (int row = first_row; row < end_row; ++row) {
    const uint8_t* cells = frame.cells.data() + row * ScreenFrame::kCols * 2;
    if (row_is_one_cell(frame, row)) {
      if (cells[0] == ' ') blanks[cells[1]] += ScreenFrame::kCols;
      continue;
    }
    for (int col = 0; col < ScreenFrame::kCols; col += kCellsAWord) {
      // Four cells at a time: a character lane (the low byte of each 16-bit
      // one) is 0 where the cell holds a space, and adding FF to it sets bit 8
      // where it does not.
      uint64_t four = 0;
      std::memcpy(&four, cells + col * 2, sizeof four);
      uint64_t characters = (four ^ 0x0020002000200020ull) & 0x00FF00FF00FF00FFull;
      uint64_t spaces = ~(characters + 0x00FF00FF00FF00FFull) & 0x0100010001000100ull;
      if (spaces == 0) continue;
      const uint8_t first_attribute = cells[col * 2 + 1];
      if (four == (0x0001000100010001ull * (' ' | first_attribute << 8))) {
        blanks[first_attribute] = static_cast<uint16_t>(blanks[first_attribute] + kCellsAWord);
        continue;
      }
      for (; spaces != 0; spaces &= spaces - 1)
        ++blanks[cells[(col + std::countr_zero(spaces) / 16) * 2 + 1]];
    }
  }
  // An erased cell takes the background and no blink or underline.
  auto erase_leaves = [&](size_t a) { return !styles_[a].blink && !styles_[a].underline; };
  int most = 0;
  int ties = 0;
  for (size_t a = 0; a < blanks.size(); ++a) {
    if (blanks[a] == 0 || blanks[a] < most || !erase_leaves(a)) continue;
    ties = blanks[a] == most ? ties + 1 : 1;
    most = blanks[a];
  }
  if (most == 0) return -1;
  // Of attributes as common as each other, the one whose count came to the
  // most first, cell by cell in the screen's order.
  std::array<uint16_t, 256> seen{};
  for (int row = first_row; row < end_row; ++row) {
    for (int col = 0; col < ScreenFrame::kCols; ++col) {
      uint8_t a = frame.attr(row, col);
      if (frame.ch(row, col) != ' ' || blanks[a] != most || !erase_leaves(a)) continue;
      if (ties == 1 || ++seen[a] == most) return a;
    }
  }
  return -1;
}

const ScreenFrame& TerminalRenderer::view_of(const ScreenFrame& frame) {
  int rows = term_rows_ >= ScreenFrame::kRows ? ScreenFrame::kRows : ScreenFrame::kRows - 1;
  int top = 0;
  if (rows < ScreenFrame::kRows) {
    // The view follows the cursor to the first or the last row and stays put
    // while it is on a row both views show.
    top = view_top_;
    if (frame.cursor_visible && frame.cursor_row == ScreenFrame::kRows - 1) top = 1;
    if (frame.cursor_visible && frame.cursor_row == 0) top = 0;
  }
  if (rows != view_rows_ || top != view_top_) {
    view_rows_ = rows;
    view_top_ = top;
    shadow_valid_ = false;
  }
  if (rows == ScreenFrame::kRows) return frame;
  ScreenFrame& view = view_;
  view = frame;
  auto row_bytes = static_cast<ptrdiff_t>(ScreenFrame::kCols * 2);
  std::copy(frame.cells.begin() + top * row_bytes, frame.cells.begin() + (top + rows) * row_bytes,
            view.cells.begin());
  std::copy(frame.dots.begin() + top * ScreenFrame::kCols,
            frame.dots.begin() + (top + rows) * ScreenFrame::kCols, view.dots.begin());
  view.cursor_row = frame.cursor_row - top;
  if (!view.graphics) {
    // An arrow towards the hidden row, dark on light, in the corner beside it.
    int mark_row = top == 0 ? rows - 1 : 0;
    auto at = static_cast<size_t>((mark_row * ScreenFrame::kCols + ScreenFrame::kCols - 1) * 2);
    view.cells[at] = top == 0 ? kMarkRowBelow : kMarkRowAbove;
    view.cells[at + 1] = kMarkAttribute;
  }
  return view;
}

uint32_t TerminalRenderer::differing_rows(const ScreenFrame& frame, uint32_t candidates) const {
  uint32_t rows = 0;
  // Most rows of most frames are as they were: one comparison of the row's
  // bytes (the shadow holds them in the frame's order, character then
  // attribute) tells.
  static_assert(std::endian::native == std::endian::little);
  for (int row = 0; row < view_rows_; ++row) {
    if (shadow_valid_ && (candidates >> row & 1) == 0) continue;
    auto at = static_cast<size_t>(row * ScreenFrame::kCols);
    if (!shadow_valid_ ||
        std::memcmp(shadow_.data() + at, frame.cells.data() + at * 2, ScreenFrame::kCols * 2) != 0)
      rows |= 1u << row;
  }
  return rows;
}

void TerminalRenderer::render_cells(const ScreenFrame& frame, uint32_t differing, FrameBytes& body) {
  std::array<bool, ScreenFrame::kCols> changed{};
  std::array<bool, ScreenFrame::kCols> wanted{};
  for (int row = 0; row < view_rows_; ++row) {
    if ((differing >> row & 1) == 0) continue;
    rows_written_ |= 1u << row;
    const uint16_t* shown = shadow_.data() + row * ScreenFrame::kCols;
    const uint8_t* cells = frame.cells.data() + row * ScreenFrame::kCols * 2;
    // What changed lies between the first and the last cell that differ; the
    // passes below look only there (and a cell beyond each end, for ink).
    int first = 0;
    int last = ScreenFrame::kCols - 1;
    if (shadow_valid_) {
      first = first_difference(shown, cells);
      if (first == ScreenFrame::kCols) continue;
      last = last_difference(shown, cells);
    }
    const int from = std::max(first - 1, 0);
    const int to = std::min(last + 1, ScreenFrame::kCols - 1);
    if (!shadow_valid_) {
      changed.fill(true);
      wanted.fill(true);
    } else {
      // A glyph drawn to its cell's edges (a block, a shade, a box line) can
      // leave ink in the cells beside it, and a terminal that repaints only the
      // cell that changed keeps that ink; so the neighbours of such a glyph
      // that goes are written again too. inked[c + 1] is for column c. The
      // passes have no branches, so the compiler does many cells at a time.
      std::array<bool, ScreenFrame::kCols + 2> inked{};
      for (int col = first; col <= last; ++col) {
        uint16_t cell = 0;
        std::memcpy(&cell, cells + col * 2, sizeof cell);
        const uint16_t was = shown[col];
        const bool differs = was != cell;
        changed[col] = differs;
        inked[col + 1] = differs & reaches_cell_edges(was);
      }
      for (int col = from; col <= to; ++col) wanted[col] = changed[col] | inked[col] | inked[col + 2];
    }

    for (int col = from; col <= to; ++col) {
      if (!wanted[col]) continue;
      if (kBlankGlyph[cells[col * 2]] && erase_blanks(frame, row, col, to, wanted, body)) continue;
      go_to(frame, row, col, body);
      col = put_cells(frame, row, col, to, wanted, body);
    }
    // Both stay all false between rows: erase_blanks reads wanted to the row's end.
    std::fill(changed.begin() + first, changed.begin() + last + 1, false);
    std::fill(wanted.begin() + from, wanted.begin() + to + 1, false);
  }
  shadow_valid_ = true;
}

int TerminalRenderer::put_cells(const ScreenFrame& frame, int row, int col, int last_col,
                                const std::array<bool, ScreenFrame::kCols>& wanted, FrameBytes& body) {
  put_cell(frame, row, col, body);
  // The wanted cells after it in the same attribute are written as they
  // come: the cursor is already there and the colours are set. A blank among
  // them goes with them where no erase could pay for it: no blank of its
  // colours follows it, so its erase would take one cell.
  const uint8_t* cells = frame.cells.data() + row * ScreenFrame::kCols * 2;
  uint16_t* shown = shadow_.data() + row * ScreenFrame::kCols;
  const uint8_t attribute = cells[col * 2 + 1];
  char* const start = body.reserve(static_cast<size_t>(last_col - col) * 4);
  char* at = start;
  int next = col + 1;
  for (; next <= last_col && wanted[next] && cells[next * 2 + 1] == attribute; ++next) {
    uint8_t ch = cells[next * 2];
    if (kBlankGlyph[ch] && next < last_col && !(wanted[next + 1] && !kBlankGlyph[cells[next * 2 + 2]])) break;
    at = FrameBytes::put_glyph(at, ch);
    shown[next] = static_cast<uint16_t>(ch | attribute << 8);
  }
  body.commit(at);
  if (next == col + 1) return col;
  // Autowrap is off: at the right margin the cursor stays on the last column.
  cur_col_ = std::min(next, term_cols_ - 1);
  return next - 1;
}

bool TerminalRenderer::erase_blanks(const ScreenFrame& frame, int row, int& col, int last_col,
                                    const std::array<bool, ScreenFrame::kCols>& wanted, FrameBytes& body) {
  const uint8_t* cells = frame.cells.data() + row * ScreenFrame::kCols * 2;
  CellStyle style = style_of(cells[col * 2 + 1]);
  auto erasable = [&](int c) { return kBlankGlyph[cells[c * 2]] && style_of(cells[c * 2 + 1]) == style; };
  // An erased cell takes the background and no blink or underline.
  if (style.blink || style.underline || !erasable(col)) return false;
  // The run of blanks that erase alike: most often one cell over and over,
  // looked at four cells at a time.
  uint64_t four_of_first = 0;
  std::memcpy(&four_of_first, cells + col * 2, 2);
  four_of_first *= 0x0001000100010001ull;
  int end = col + 1;
  while (end < ScreenFrame::kCols) {
    uint64_t four = ~four_of_first;
    if (end + kCellsAWord <= ScreenFrame::kCols) std::memcpy(&four, cells + end * 2, sizeof four);
    if (four == four_of_first)
      end += kCellsAWord;
    else if (erasable(end))
      ++end;
    else
      break;
  }
  // The last cell of it that wants writing (the first does), and the next one
  // after it that does.
  int last_wanted = std::min(end - 1, last_col);
  while (!wanted[last_wanted]) --last_wanted;
  int next = last_wanted + 1;
  while (next <= last_col && !wanted[next]) ++next;
  if (next > last_col) next = ScreenFrame::kCols;

  // Writing the blanks leaves the cursor after them; an erase leaves it where
  // it was. Every erase takes three bytes at least.
  int count = last_wanted - col + 1;
  size_t write_cost = static_cast<size_t>(count);
  size_t move_after_erase = 0;
  if (next < ScreenFrame::kCols) {
    write_cost += move_along_size(row, std::min(last_wanted + 1, term_cols_ - 1), next);
    move_after_erase = move_along_size(row, col, next);
  }
  if (3 + move_after_erase >= write_cost) return false;
  // Erasing to the row's end would colour a wider terminal's columns beyond
  // the picture too.
  bool to_end = end == ScreenFrame::kCols && term_cols_ == ScreenFrame::kCols;
  size_t erase_size = to_end ? 3 : csi_count_size(count);
  if (erase_size + move_after_erase >= write_cost) return false;

  move_to(row, col, body);
  set_style(style, body);
  if (to_end)
    body += "\x1b[K";
  else
    add_csi_count(body, count, 'X');
  // The shadow holds a row's cells in the frame's byte order.
  int erased_end = to_end ? end : last_wanted + 1;
  std::memcpy(shadow_.data() + row * ScreenFrame::kCols + col, cells + col * 2,
              static_cast<size_t>(erased_end - col) * 2);
  col = erased_end - 1;
  return true;
}

bool TerminalRenderer::scroll_where_cheaper(const ScreenFrame& frame, uint32_t differing, FrameBytes& body) {
  std::optional<RowShift> shift = likeliest_row_shift(shadow_, frame, view_rows_, differing);
  if (!shift) return false;
  // A band above blank rows at the foot of the screen (a teletype's output
  // above its last line) may as well reach the last row, where one line
  // operation moves it.
  std::array<RowShift, 2> tries = {*shift, *shift};
  tries[1].bottom = view_rows_ - 1;
  // A rough count chose the band; the bytes decide, the frame sent each way
  // from a copy of the renderer.
  auto bytes_with = [&](const RowShift* scroll) {
    TerminalRenderer trial = *this;
    FrameBytes out;
    if (scroll) trial.scroll_rows(frame, *scroll, out);
    trial.render_cells(frame, scroll ? trial.differing_rows(frame) : differing, out);
    trial.render_cursor(frame, out);
    return out.size();
  };
  size_t least = bytes_with(nullptr);
  const RowShift* chosen = nullptr;
  for (const RowShift& scroll : tries) {
    if (&scroll != &tries[0] && scroll.bottom == tries[0].bottom) break;
    size_t bytes = bytes_with(&scroll);
    if (bytes < least) {
      least = bytes;
      chosen = &scroll;
    }
  }
  if (chosen) scroll_rows(frame, *chosen, body);
  return chosen != nullptr;
}

void TerminalRenderer::scroll_rows(const ScreenFrame& frame, const RowShift& shift, FrameBytes& body) {
  const int k = std::abs(shift.by);
  const int incoming = shift.by > 0 ? shift.bottom - k + 1 : shift.top;
  // The terminal fills the rows that come in with the current background, so
  // the colours are first set to those of the commonest blank among them.
  int commonest = commonest_blank(frame, incoming, incoming + k);
  auto fill = static_cast<uint8_t>(commonest < 0 ? 0x07 : commonest);
  set_style(style_of(fill), body);

  // Deleting lines at one edge of the band and inserting as many at the other
  // moves the band's rows and puts every row below it back where it was, the
  // terminal's own rows below the picture too; no scroll region is set, so
  // none needs restoring. Where the band ends at the terminal's last row, the
  // one operation does. The cursor goes to the first column first, as some
  // terminals take it there.
  const bool to_last_row = shift.bottom == term_rows_ - 1;
  if (shift.by > 0) {
    move_to(shift.top, 0, body);
    add_csi_count(body, k, 'M');
    if (!to_last_row) {
      move_to(incoming, 0, body);
      add_csi_count(body, k, 'L');
    }
  } else {
    if (!to_last_row) {
      move_to(shift.bottom - k + 1, 0, body);
      add_csi_count(body, k, 'M');
    }
    move_to(shift.top, 0, body);
    add_csi_count(body, k, 'L');
  }

  auto row_at = [&](int row) { return shadow_.begin() + row * ScreenFrame::kCols; };
  if (shift.by > 0) {
    std::copy(row_at(shift.top + k), row_at(shift.bottom + 1), row_at(shift.top));
  } else {
    std::copy_backward(row_at(shift.top), row_at(shift.bottom - k + 1), row_at(shift.bottom + 1));
  }
  std::fill(row_at(incoming), row_at(incoming + k), static_cast<uint16_t>(' ' | fill << 8));

  // The lines moved across the terminal's whole width; beyond the picture's
  // 80 columns a wider one keeps its own colours, so the rows that came in are
  // erased there again in them.
  if (term_cols_ > ScreenFrame::kCols) {
    body += "\x1b[0m";
    sgr_known_ = false;
    for (int row = incoming; row < incoming + k; ++row) {
      move_to(row, ScreenFrame::kCols, body);
      body += "\x1b[K";
    }
  }
}

void TerminalRenderer::render_dots(const ScreenFrame& frame, FrameBytes& body) {
  for (int row = 0; row < view_rows_; ++row) {
    for (int col = 0; col < ScreenFrame::kCols; ++col) {
      auto i = static_cast<size_t>(row * ScreenFrame::kCols + col);
      uint8_t bits = frame.dots[i];
      if (shadow_valid_ && shadow_[i] == bits) continue;
      move_to(row, col, body);
      set_style(kDots, body);
      body.add_utf8(dots_glyph(bits));
      shadow_[i] = bits;
      cur_col_ = std::min(col + 1, term_cols_ - 1);
    }
  }
  shadow_valid_ = true;
}

void TerminalRenderer::put_cell(const ScreenFrame& frame, int row, int col, FrameBytes& out) {
  uint8_t ch = frame.ch(row, col);
  uint8_t attribute = frame.attr(row, col);
  const CellStyle& style = style_of(attribute);
  set_style(style, out);
  out.add_glyph(ch);
  shadow_[static_cast<size_t>(row * ScreenFrame::kCols + col)] = static_cast<uint16_t>(ch | (attribute << 8));
  // Autowrap is off: at the right margin the cursor stays on the last column.
  cur_row_ = row;
  cur_col_ = std::min(col + 1, term_cols_ - 1);
  cursor_known_ = true;
}

void TerminalRenderer::go_to(const ScreenFrame& frame, int row, int col, FrameBytes& out) {
  // Most often the cell is the next one along, where the last one left the cursor.
  if (cursor_known_ && row == cur_row_ && col == cur_col_) return;
  // Between the cursor and the cell lie cells that need nothing. Where they
  // already have the current colours, writing them again can be shorter than
  // moving over them.
  CursorMove move = shortest_cursor_move(cur_row_, cur_col_, cursor_known_, row, col);
  if (cursor_known_ && sgr_known_ && cur_row_ == row && cur_col_ < col) {
    size_t rewrite = 0;
    for (int c = cur_col_; c < col && rewrite <= move.size; ++c) {
      if (style_of(frame.attr(row, c)) != sgr_)
        rewrite = SIZE_MAX;
      else
        rewrite += glyph_bytes(frame.ch(row, c));
    }
    if (rewrite <= move.size) {
      // The cells written, all in the colours set, leave the cursor at the cell.
      const uint8_t* cells = frame.cells.data() + row * ScreenFrame::kCols * 2;
      char* at = out.reserve(static_cast<size_t>(col - cur_col_) * 4);
      for (int c = cur_col_; c < col; ++c) at = FrameBytes::put_glyph(at, cells[c * 2]);
      out.commit(at);
      std::memcpy(shadow_.data() + row * ScreenFrame::kCols + cur_col_, cells + cur_col_ * 2,
                  static_cast<size_t>(col - cur_col_) * 2);
      cur_col_ = col;
      return;
    }
  }
  add_cursor_move(out, move, cur_row_, cur_col_, row, col);
  cur_row_ = row;
  cur_col_ = col;
  cursor_known_ = true;
}

void TerminalRenderer::move_to(int row, int col, FrameBytes& out) {
  add_cursor_move(out, shortest_cursor_move(cur_row_, cur_col_, cursor_known_, row, col), cur_row_, cur_col_,
                  row, col);
  cur_row_ = row;
  cur_col_ = col;
  cursor_known_ = true;
}

void TerminalRenderer::set_style(CellStyle s, FrameBytes& out) {
  if (sgr_known_ && s == sgr_) return;
  out += "\x1b[";
  bool first = true;
  auto add = [&](int n) {
    if (!first) out += ';';
    first = false;
    out.add_number(n);
  };
  auto colour = [&](bool background, uint8_t c) {
    if (depth_ == ColourDepth::truecolor) {
      uint32_t rgb = pc_colour_rgb(c);
      add(background ? 48 : 38);
      add(2);
      add(static_cast<int>(rgb >> 16));
      add(static_cast<int>((rgb >> 8) & 0xFF));
      add(static_cast<int>(rgb & 0xFF));
    } else {
      int base = background ? (c >= 8 ? 100 : 40) : (c >= 8 ? 90 : 30);
      add(base + pc_colour_ansi(c));
    }
  };
  if (!sgr_known_) {
    add(0);
    if (s.blink) add(5);
    if (s.underline) add(4);
    colour(false, s.fg);
    colour(true, s.bg);
  } else {
    if (s.blink != sgr_.blink) add(s.blink ? 5 : 25);
    if (s.underline != sgr_.underline) add(s.underline ? 4 : 24);
    if (s.fg != sgr_.fg) colour(false, s.fg);
    if (s.bg != sgr_.bg) colour(true, s.bg);
  }
  out += 'm';
  sgr_ = s;
  sgr_known_ = true;
}

void TerminalRenderer::render_cursor(const ScreenFrame& frame, FrameBytes& out) {
  if (!frame.cursor_visible) {
    if (shown_visible_ != 0) out += "\x1b[?25l";
    shown_visible_ = 0;
    return;
  }
  go_to(frame, frame.cursor_row, frame.cursor_col, out);
  // A cursor that starts in the upper half of the cell is a block; the usual
  // two-line shapes at the bottom are an underline. Both blink, as the PC's did.
  int shape = frame.cursor_start <= frame.char_height / 2 ? 1 : 3;
  if (shape != shown_shape_) {
    out += "\x1b[";
    out.add_number(shape);
    out += " q";
    shown_shape_ = shape;
  }
  if (shown_visible_ != 1) out += "\x1b[?25h";
  shown_visible_ = 1;
}

void TerminalRenderer::render_notice(const std::string& notice, FrameBytes& out) {
  if (notice == notice_) return;
  notice_ = notice;
  shadow_valid_ = false;
  cleared_ = true;
  sgr_known_ = false;
  cursor_known_ = false;
  shown_visible_ = 0;
  out += "\x1b[0m\x1b[2J\x1b[?25l";
  // Word-wrapped to the terminal's width and centred on it.
  int width = std::max(term_cols_, 1);
  std::vector<std::string> lines(1);
  size_t pos = 0;
  while (pos < notice.size()) {
    size_t end = notice.find(' ', pos);
    if (end == std::string::npos) end = notice.size();
    std::string word = notice.substr(pos, end - pos);
    pos = end + 1;
    if (!lines.back().empty() && static_cast<int>(lines.back().size() + 1 + word.size()) > width)
      lines.emplace_back();
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word;
  }
  int top = std::max(0, (term_rows_ - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i].substr(0, static_cast<size_t>(width));
    int left = std::max(0, (width - static_cast<int>(line.size())) / 2);
    out += "\x1b[";
    out.add_number(top + static_cast<int>(i) + 1);
    out += ';';
    out.add_number(left + 1);
    out += 'H';
    out += line;
  }
}

void TerminalRenderer::render_last_picture(const ScreenFrame& frame, std::string& picture) {
  // Written over what the terminal shows, row by row, without clearing the
  // screen first: some terminals (tmux) move a cleared screen into their
  // history, which would put the view or the notice above the picture.
  FrameBytes out;
  out += "\x1b[H";
  int width = std::min(term_cols_, ScreenFrame::kCols);
  if (frame.blink_enabled != shadow_blink_ || frame.monochrome != shadow_mono_) {
    shadow_blink_ = frame.blink_enabled;
    shadow_mono_ = frame.monochrome;
    choose_styles();
  }
  int last = frame.cursor_visible ? frame.cursor_row : 0;
  for (int row = last + 1; row < ScreenFrame::kRows; ++row)
    if (row_used(frame, row)) last = row;
  for (int row = 0; row <= last; ++row) {
    for (int col = 0; col < width; ++col) {
      auto i = static_cast<size_t>(row * ScreenFrame::kCols + col);
      if (frame.graphics) {
        set_style(kDots, out);
        out.add_utf8(dots_glyph(frame.dots[i]));
      } else {
        set_style(style_of(frame.attr(row, col)), out);
        out.add_glyph(frame.ch(row, col));
      }
    }
    // The line feed at the bottom scrolls the rows above into the history.
    if (row < last) out += "\r\n";
  }
  // What the view or the notice showed further down goes.
  out += "\x1b[0m\x1b[J";
  picture += out.view();
  sgr_known_ = false;
  last_picture_ = true;
  shadow_valid_ = false;
  cleared_ = false;
  cursor_known_ = false;
}

std::string TerminalRenderer::exit_sequence() const {
  std::string out = "\x1b[0m";
  if (last_picture_) return out + "\r\n";
  int row = notice_.empty() ? last_used_row_ + 1 : term_rows_;  // 0-based row for the prompt
  if (row < term_rows_) {
    out += "\x1b[";
    append_number(out, row + 1);
    out += ";1H";
  } else {
    out += "\x1b[";
    append_number(out, term_rows_);
    out += ";1H\r\n";
  }
  return out;
}

}  // namespace pc
