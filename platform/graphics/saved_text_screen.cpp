/*
 * Copies a text screen out of video memory and the BIOS data area, and later rebuilds it. The
 * rebuild runs in a fixed order: the mode set comes first because it resets what the later steps
 * put back.
 */
#include "platform/graphics/saved_text_screen.h"

#include "platform/machine/bios/bios_video.h"

namespace pc {

namespace {
uint32_t text_base(const Machine& m) { return uint32_t{m.text_segment()} << 4; }
}  // namespace

SavedTextScreen save_text_screen(const Machine& m) {
  SavedTextScreen s;
  s.mode = m.video_mode();
  uint32_t base = text_base(m);
  s.memory.resize(text_memory_bytes(m.adapter().kind));
  for (size_t i = 0; i < s.memory.size(); ++i)
    s.memory[i] = m.memory().read8(base + static_cast<uint32_t>(i));
  // A cursor word holds the column in its low byte and the row in its high byte: 0x0911 is column
  // 17, row 9.
  for (size_t p = 0; p < s.cursors.size(); ++p)
    s.cursors[p] = m.bda16(static_cast<uint16_t>(bda::kCursorPos + 2 * p));
  s.cursor_shape = m.bda16(bda::kCursorShape);
  s.active_page = m.bda8(bda::kActivePage);
  s.mode_control = m.bda8(bda::kModeControl);
  return s;
}

void restore_text_screen(Machine& m, const SavedTextScreen& s) {
  Registers r;
  r.set_ah(0x00);
  r.set_al(s.mode);
  m.intr(0x10, r);
  // The display is off while the cells go back, as during the BIOS's own clearing.
  m.set_display_enabled(false);
  // Read after the mode set, so that it is the restored text mode's segment.
  uint32_t base = text_base(m);
  for (size_t i = 0; i < s.memory.size(); ++i)
    m.memory().write8(base + static_cast<uint32_t>(i), s.memory[i]);
  m.set_display_enabled(true);
  r = Registers{};
  r.set_ah(0x05);
  r.set_al(s.active_page);
  m.intr(0x10, r);
  for (size_t p = 0; p < s.cursors.size(); ++p)
    bios_set_cursor(m, s.cursors[p] & 0xFF, s.cursors[p] >> 8, static_cast<int>(p));
  bios_set_cursor_shape(m, static_cast<uint8_t>(s.cursor_shape >> 8), static_cast<uint8_t>(s.cursor_shape));
  m.set_bda8(bda::kModeControl, s.mode_control);
}

}  // namespace pc
