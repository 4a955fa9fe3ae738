#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/frontend/terminal/frame_bytes.h"
#include "platform/frontend/terminal/row_shift.h"
#include "platform/frontend/terminal/screen_frame.h"

namespace pc {

enum class ColourDepth : uint8_t { ansi16, truecolor };

// How one cell looks on the terminal.
struct CellStyle {
  uint8_t fg = 7;  // PC colour 0-15
  uint8_t bg = 0;  // PC colour 0-15 (8-15 only with blink off)
  bool blink = false;
  bool underline = false;
  // The four bytes at once: the renderer compares styles at nearly every cell.
  friend constexpr bool operator==(CellStyle a, CellStyle b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
  }
};
static_assert(sizeof(CellStyle) == 4);
CellStyle cell_style(const ScreenFrame& frame, uint8_t attribute);

// The PC's colours in BIOS order as 0xRRGGBB (brown is 0xAA5500), and the ANSI
// colour number 0-7 each one's hue has (red and blue swap against the PC).
uint32_t pc_colour_rgb(uint8_t colour);
uint8_t pc_colour_ansi(uint8_t colour);

// Turns frames into terminal output. It keeps a shadow of what the terminal
// shows and sends only cells that changed, colours only as changes from the
// previous cell and the shortest cursor moves it knows, and where the program
// scrolled rows and that is shorter, has the terminal move the lines; the output of one call
// is one frame, to be written at once. No I/O: the bytes go into a string, so
// tests feed them to a terminal emulator.
//
// A terminal of 24 rows shows a view of 24 of the 25: rows 1-24 or, while the
// cursor is on the last row, rows 2-25, with a mark in the corner next to the
// hidden row. A smaller one shows a notice instead.
//
// Invariant: when shadow_valid_, shadow_ equals what the terminal's top-left
// 80 x view_rows_ cells show (the view, mark included); sgr_ (when sgr_known_)
// and the cursor place (when cursor_known_) are the terminal's current ones.
class TerminalRenderer {
 public:
  explicit TerminalRenderer(ColourDepth depth) : depth_(depth) { choose_styles(); }

  void set_synchronized(bool on) { synchronized_ = on; }
  // A change of size forgets everything: the terminal may have moved the text.
  void set_terminal_size(int cols, int rows);
  // The terminal's contents are unknown (start, resume, resize): redraw all.
  void invalidate();

  // Appends what brings the terminal from the last frame to this one; nothing
  // when nothing changed. `rows_written`, when known, holds (a bit each) every
  // row whose cells may differ from the last frame given: the others need no
  // comparison.
  void render(const ScreenFrame& frame, std::string& out, std::optional<uint32_t> rows_written = {});

  // Leaves the terminal for the shell: default colours, cursor on the line
  // after the last one the picture uses, so the prompt follows the picture.
  std::string exit_sequence() const;

  // The terminal shows all of the PC screen (not a 24-row view, not the notice).
  bool shows_whole_screen() const { return notice_.empty() && view_rows_ == ScreenFrame::kRows; }
  bool shows_notice() const { return !notice_.empty(); }
  // The last picture, for a terminal that does not show the whole screen: the
  // PC's rows from the first down to the last one used, from the terminal's
  // top line, the first ones scrolling into its history where there are more
  // than it has, so the whole screen stays above the prompt. Rows are cut at
  // the terminal's width. exit_sequence() then follows it.
  void render_last_picture(const ScreenFrame& frame, std::string& picture);

  // Frames smaller than this go out without the synchronized-update wrapper.
  static constexpr size_t kSyncThreshold = 256;

 private:
  // The frame as the terminal shows it: the rows of the view at the top, the
  // cursor among them, the mark of the hidden row.
  // The frame itself when the terminal shows all of it, else the view, in view_.
  const ScreenFrame& view_of(const ScreenFrame& frame);
  void render_notice(const std::string& notice, FrameBytes& out);
  // The whole screen erased, at the start of a frame on a screen of unknown
  // contents; where the erase leaves cells as the frame has them, the shadow
  // says so.
  void erase_screen(const ScreenFrame& frame, FrameBytes& body);
  // A band of rows the program scrolled is moved by the terminal (deleting and
  // inserting lines) where that and the cells still to write after it cost
  // fewer bytes than writing the cells without it.
  // True when it moved rows. `differing` as for render_cells.
  bool scroll_where_cheaper(const ScreenFrame& frame, uint32_t differing, FrameBytes& body);
  // The attribute of the commonest blank (a space) among the frame's rows
  // from `first_row` to before `end_row` that an erase can leave (no blink,
  // no underline), the first to be so common where several are; -1 for none.
  int commonest_blank(const ScreenFrame& frame, int first_row, int end_row) const;
  // Moves the band's rows on the terminal and in the shadow; the rows that
  // come in are blank in the colours of their commonest blank.
  void scroll_rows(const ScreenFrame& frame, const RowShift& shift, FrameBytes& body);
  // The rows of the view that differ from the shadow, a bit each (row 0 the
  // lowest); all of them while the shadow is not valid.
  uint32_t differing_rows(const ScreenFrame& frame, uint32_t candidates = ~0u) const;
  // Writes the cells that differ in the rows `differing` names.
  void render_cells(const ScreenFrame& frame, uint32_t differing, FrameBytes& body);
  void render_dots(const ScreenFrame& frame, FrameBytes& body);
  // A run of blank cells of one style from `col` on, when erasing it (to the
  // row's end, or by a count) costs less than writing the cells of it that
  // want writing; on true `col` is the last cell it took care of. No cell
  // after `last_col` wants writing.
  bool erase_blanks(const ScreenFrame& frame, int row, int& col, int last_col,
                    const std::array<bool, ScreenFrame::kCols>& wanted, FrameBytes& body);
  // The cursor to (row, col): by writing the cells in between again where that
  // is shorter, else by the shortest move.
  void go_to(const ScreenFrame& frame, int row, int col, FrameBytes& out);
  void move_to(int row, int col, FrameBytes& out);
  void set_style(CellStyle style, FrameBytes& out);
  void put_cell(const ScreenFrame& frame, int row, int col, FrameBytes& out);
  // Puts the cell at `col` and the wanted cells after it that need neither a
  // move, a change of colours nor a weighing of erases; the last column it
  // put, at most `last_col`.
  int put_cells(const ScreenFrame& frame, int row, int col, int last_col,
                const std::array<bool, ScreenFrame::kCols>& wanted, FrameBytes& body);
  void render_cursor(const ScreenFrame& frame, FrameBytes& out);

  // The styles of the 256 attributes under the shadow's blink and monochrome
  // settings, and which of them leave a blank cell looking empty.
  void choose_styles();
  const CellStyle& style_of(uint8_t attribute) const { return styles_[attribute]; }
  // Whether a row of the view has something on it.
  bool row_used(const ScreenFrame& frame, int row) const;

  ColourDepth depth_;
  bool synchronized_ = false;
  int term_cols_ = 80;
  int term_rows_ = 25;
  int view_rows_ = ScreenFrame::kRows;  // 24 on a 24-row terminal
  int view_top_ = 0;                    // the PC row shown on the terminal's first
  bool last_picture_ = false;           // render_last_picture has left the cursor after row 25
  ScreenFrame view_;                    // the 24-row view, on a terminal of 24 rows

  // Text: character | attribute << 8; graphics: the cell's dot bits.
  std::array<uint16_t, ScreenFrame::kCells> shadow_{};
  bool shadow_valid_ = false;
  // The last render left the shadow equal to the whole text frame it was given.
  bool shadow_is_last_frame_ = false;
  bool shadow_blink_ = true;
  bool shadow_mono_ = false;
  bool shadow_graphics_ = false;
  bool cleared_ = false;  // the screen was erased since the shadow was lost
  std::string notice_;    // the notice on show instead of the picture, if any

  CellStyle sgr_{};
  bool sgr_known_ = false;
  int cur_row_ = 0;
  int cur_col_ = 0;
  bool cursor_known_ = false;
  int shown_shape_ = -1;    // DECSCUSR number last sent
  int shown_visible_ = -1;  // 0 hidden, 1 shown
  int last_used_row_ = 0;   // the lowest row with something on it, or the cursor's

  std::array<CellStyle, 256> styles_{};
  std::array<bool, 256> blank_looks_empty_{};
  // Per row of the shadow, whether it has something on it; a row keeps its
  // mark while the frames leave it as it was.
  std::array<bool, ScreenFrame::kRows> row_used_{};
  uint32_t rows_written_ = 0;  // the rows render_cells looked at in this frame, a bit each
};

}  // namespace pc
