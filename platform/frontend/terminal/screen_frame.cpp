#include "platform/frontend/terminal/screen_frame.h"

#include <cstring>
#include <optional>

#include "platform/machine/graphics_pixels.h"
#include "platform/machine/machine.h"

namespace pc {

namespace {

// Braille dot bits by dot column (0, 1) and dot row (0-3) within a cell.
constexpr uint8_t kBrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// The graphics screen shrunk to 160x100 dots: a dot covers a share of the mode's
// pixels (four pixels of two lines in mode 6) and is lit when any of them is not
// colour 0.
void capture_dots(const Machine& m, ScreenFrame& f) {
  std::optional<GraphicsPixels> pixels = read_graphics_pixels(m);
  if (!pixels) return;
  for (int y = 0; y < pixels->height; ++y) {
    int dy = y * 100 / pixels->height;
    for (int x = 0; x < pixels->width; ++x) {
      if (pixels->at(x, y) == 0) continue;
      int dx = x * 160 / pixels->width;
      f.dots[static_cast<size_t>((dy / 4) * ScreenFrame::kCols + dx / 2)] |= kBrailleBit[dx % 2][dy % 4];
    }
  }
}

}  // namespace

ScreenStamp screen_stamp(const Machine& m) {
  const Crtc& crtc = m.crtc();
  return ScreenStamp{.video_generation = m.memory().video_generation(),
                     .start_address = crtc.start_address(),
                     .cursor_location = crtc.cursor_location(),
                     .cursor_start = crtc.cursor_start(),
                     .cursor_end = crtc.cursor_end(),
                     .mode = m.video_mode(),
                     .mode_control = m.bda8(bda::kModeControl),
                     .char_height = m.bda16(bda::kCharHeight)};
}

uint32_t text_frame_address(const Machine& m) {
  if (m.graphics_mode() || m.video_mode() <= 1) return 0;
  uint32_t size = text_memory_bytes(m.adapter().kind);
  uint32_t start = uint32_t{m.crtc().start_address()} * 2;
  if (start + ScreenFrame::kCells * 2 > size) return 0;
  return (uint32_t{m.text_segment()} << 4) + start;
}

uint32_t text_rows_written_since(const Machine& m, uint32_t address, uint64_t since) {
  static_assert(Memory::kVideoLineBytes == ScreenFrame::kCols * 2);
  constexpr uint32_t kAllRows = (1u << ScreenFrame::kRows) - 1;
  if (address < Memory::kVideoBegin) return kAllRows;
  // Row r takes the memory's line first + r and, unless the rows start at a
  // line's start, part of the line after it.
  uint32_t offset = address - Memory::kVideoBegin;
  uint32_t first = offset / Memory::kVideoLineBytes;
  uint64_t lines = m.memory().video_lines_written_since(first, ScreenFrame::kRows + 1, since);
  if (offset % Memory::kVideoLineBytes != 0) lines |= lines >> 1;
  return static_cast<uint32_t>(lines) & kAllRows;
}

ScreenFrame capture_frame(const Machine& m) {
  ScreenFrame f;
  capture_frame(m, f);
  return f;
}

void capture_frame(const Machine& m, ScreenFrame& f) {
  bool had_dots = f.graphics;
  f.mode = m.video_mode();
  f.graphics = m.graphics_mode();
  f.monochrome = f.mode == 7;
  f.blink_enabled = (m.bda8(bda::kModeControl) & 0x20) != 0;
  f.cursor_row = 0;
  f.cursor_col = 0;
  if (f.graphics) {
    f.dots.fill(0);
    capture_dots(m, f);
    f.cursor_visible = false;
    f.cursor_start = 6;
    f.cursor_end = 7;
    f.char_height = 8;
    return;
  }
  if (had_dots) f.dots.fill(0);
  const Crtc& crtc = m.crtc();
  int columns = f.mode <= 1 ? 40 : ScreenFrame::kCols;
  uint32_t base = (uint32_t{m.text_segment()} << 4);
  uint32_t size = text_memory_bytes(m.adapter().kind);
  uint32_t start = uint32_t{crtc.start_address()} * 2;
  const uint8_t* bytes = m.memory().data();
  // The usual case, a screen that does not wrap round the end of the memory,
  // is one copy; text memory is plain memory, never a mapped device.
  bool in_one_piece = columns == ScreenFrame::kCols && start + ScreenFrame::kCells * 2 <= size;
  if (in_one_piece) std::memcpy(f.cells.data(), bytes + base + start, ScreenFrame::kCells * 2);
  for (int row = 0; row < ScreenFrame::kRows && !in_one_piece; ++row) {
    for (int col = 0; col < ScreenFrame::kCols; ++col) {
      int pc_col = columns == 40 ? col / 2 : col;
      uint32_t at = (start + static_cast<uint32_t>((row * columns + pc_col) * 2)) % size;
      size_t i = static_cast<size_t>((row * ScreenFrame::kCols + col) * 2);
      bool filler = columns == 40 && col % 2 == 1;
      f.cells[i] = filler ? uint8_t{' '} : m.memory().read8(base + at);
      f.cells[i + 1] = m.memory().read8(base + (at + 1) % size);
    }
  }

  // The cursor register counts cells from the start of video memory, not from
  // the shown page; a cursor outside the shown cells is not seen.
  int shown = ScreenFrame::kRows * columns;
  int where = int{crtc.cursor_location()} - int{crtc.start_address()};
  f.cursor_start = crtc.cursor_start() & 0x1F;
  f.cursor_end = crtc.cursor_end() & 0x1F;
  f.cursor_visible = !crtc.cursor_hidden() && f.cursor_start <= f.cursor_end && where >= 0 && where < shown;
  if (where >= 0 && where < shown) {
    f.cursor_row = where / columns;
    f.cursor_col = (where % columns) * (ScreenFrame::kCols / columns);
  }
  uint16_t height = m.bda16(bda::kCharHeight);
  f.char_height = static_cast<uint8_t>(height >= 1 && height <= 32 ? height : 8);
}

}  // namespace pc
