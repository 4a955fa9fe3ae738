/*
 * Answers which picture the display shows at a moment, rendering as seldom as it can. A snapshot
 * of the display state is compared with the one kept from the last call; when they differ, the
 * kept pictures are all marked stale and the blinking is worked out anew. A stale picture is
 * rendered only once its phase is asked for.
 */
#include "platform/frontend/sdl/screen_frames.h"

#include "platform/frontend/sdl/blink.h"

namespace pc {

namespace {
constexpr uint8_t kModeControlBlink = 0x20;  // bit 5 of the BIOS's mode control byte

int index_of(BlinkPhase phase) { return (phase.characters_on ? 2 : 0) | (phase.cursor_on ? 1 : 0); }
}  // namespace

ScreenFrames::DisplayState ScreenFrames::state_of(const Machine& m) {
  DisplayState s;
  s.video_generation = m.memory().video_generation();
  s.mode = m.video_mode();
  s.mode_control = m.bda8(bda::kModeControl);
  for (int r = 0; r < 16; ++r) s.crtc[static_cast<size_t>(r)] = m.crtc().reg(r);
  return s;
}

ScreenFrames::Blinking ScreenFrames::blinking_of(const Machine& m) {
  Blinking b;
  if (m.graphics_mode()) return b;
  b.cursor = !m.crtc().cursor_hidden();
  if ((m.bda8(bda::kModeControl) & kModeControlBlink) == 0) return b;
  // Any attribute of the shown page with bit 7.
  uint32_t base = uint32_t{m.text_segment()} << 4;
  uint32_t wrap = text_memory_bytes(m.adapter().kind);
  uint32_t start = uint32_t{m.crtc().start_address()} * 2;
  int cells = (m.video_mode() <= 1 ? 40 : 80) * 25;
  const uint8_t* memory = m.memory().data();
  for (int cell = 0; cell < cells && !b.characters; ++cell) {
    // The attribute is the odd byte of each cell, and a page that runs past the end of text memory
    // goes on at its start.
    uint32_t attr = (start + static_cast<uint32_t>(cell) * 2 + 1) % wrap;
    b.characters = (memory[base + attr] & 0x80) != 0;
  }
  return b;
}

ScreenFrames::Frame ScreenFrames::frame(const Machine& m, uint64_t now_us) {
  DisplayState state = state_of(m);
  if (!valid_ || !(state == state_)) {
    state_ = state;
    valid_ = true;
    blinking_ = blinking_of(m);
    drawn_.fill(false);
  }
  // A phase the screen does not show is drawn as "on", like a .png.
  BlinkPhase phase = blink_phase_at(now_us);
  // With a hidden cursor and no blinking characters both flags stay on, so the index is 3 at any
  // time and blinking never changes the picture.
  phase.cursor_on = phase.cursor_on || !blinking_.cursor;
  phase.characters_on = phase.characters_on || !blinking_.characters;
  Frame f;
  f.phase = index_of(phase);
  auto i = static_cast<size_t>(f.phase);
  f.drawn = !drawn_[i];
  if (f.drawn) {
    pictures_[i] = m.graphics_mode() ? render_graphics_screen(m) : render_text_screen(m, font_, phase);
    drawn_[i] = true;
  }
  f.changed = f.drawn || f.phase != last_given_;
  f.picture = &pictures_[i];
  last_given_ = f.phase;
  return f;
}

uint64_t ScreenFrames::next_blink_us(const Machine& m, uint64_t now_us) const {
  // A const call cannot refresh the kept state, so a stale one is bypassed.
  Blinking b = valid_ && state_of(m) == state_ ? blinking_ : blinking_of(m);
  if (!b.cursor && !b.characters) return UINT64_MAX;
  return next_blink_change_us(now_us);
}

}  // namespace pc
