#include "platform/frontend/terminal/screen_frame.h"

#include "platform/machine/machine.h"

namespace pc {

ScreenFrame capture_frame(const Machine& m) {
  ScreenFrame f;
  f.mode = m.video_mode();
  f.graphics = m.graphics_mode();
  f.monochrome = f.mode == 7;
  f.blink_enabled = (m.bda8(bda::kModeControl) & 0x20) != 0;
  const Crtc& crtc = m.crtc();
  uint32_t base = (uint32_t{m.text_segment()} << 4);
  uint32_t start = uint32_t{crtc.start_address()} * 2;
  for (size_t i = 0; i < f.cells.size(); ++i) f.cells[i] = m.memory().read8(base + start + static_cast<uint32_t>(i));

  // The cursor register counts cells from the start of video memory, not from
  // the shown page; a cursor outside the shown cells is not seen.
  int where = int{crtc.cursor_location()} - int{crtc.start_address()};
  f.cursor_start = crtc.cursor_start() & 0x1F;
  f.cursor_end = crtc.cursor_end() & 0x1F;
  f.cursor_visible = !crtc.cursor_hidden() && f.cursor_start <= f.cursor_end && where >= 0 &&
                     where < ScreenFrame::kCells && !f.graphics;
  if (where >= 0 && where < ScreenFrame::kCells) {
    f.cursor_row = where / ScreenFrame::kCols;
    f.cursor_col = where % ScreenFrame::kCols;
  }
  uint16_t height = m.bda16(bda::kCharHeight);
  f.char_height = static_cast<uint8_t>(height >= 1 && height <= 32 ? height : 8);
  return f;
}

}  // namespace pc
