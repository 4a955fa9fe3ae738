/*
 * Keeps one finished picture for each blink phase and hands out the one that fits the moment.
 * frame() compares a snapshot of the display state with the last one; on a difference it either
 * redraws the changed text rows in the kept pictures or drops them all, and a dropped picture is
 * drawn again only when its phase is next shown. The snapshot, the cell copy and the blink flags
 * are replaced together, after the comparison that needs the old ones.
 */
#include "platform/frontend/sdl/screen_frames.h"

#include <algorithm>

#include "platform/frontend/sdl/blink.h"

namespace pc {

namespace {
constexpr uint8_t kModeControlBlink = 0x20;  // bit 5 of the BIOS's mode control byte
constexpr int kTextRows = 25;

// The same bit layout is decoded in redraw_rows, so the two must change together.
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
  // Set before the mode control test because that bit governs only the characters; a visible
  // cursor blinks either way.
  b.cursor = !m.crtc().cursor_hidden();
  if ((m.bda8(bda::kModeControl) & kModeControlBlink) == 0) return b;
  // Any attribute of the shown page with bit 7.
  uint32_t base = uint32_t{m.text_segment()} << 4;
  uint32_t wrap = text_memory_bytes(m.adapter().kind);
  // The start address counts cells of two bytes, hence the doubling; the modulo below carries a
  // page that runs past the end of text memory on from its beginning.
  uint32_t start = uint32_t{m.crtc().start_address()} * 2;
  int cells = (m.video_mode() <= 1 ? 40 : 80) * 25;
  const uint8_t* memory = m.memory().data();
  for (int cell = 0; cell < cells && !b.characters; ++cell) {
    uint32_t attr = (start + static_cast<uint32_t>(cell) * 2 + 1) % wrap;
    b.characters = (memory[base + attr] & 0x80) != 0;
  }
  return b;
}

std::vector<uint8_t> ScreenFrames::text_cells(const Machine& m) {
  std::vector<uint8_t> cells;
  if (m.graphics_mode()) return cells;
  uint32_t base = uint32_t{m.text_segment()} << 4;
  uint32_t wrap = text_memory_bytes(m.adapter().kind);
  uint32_t start = uint32_t{m.crtc().start_address()} * 2;
  uint32_t bytes = (m.video_mode() <= 1 ? 40u : 80u) * kTextRows * 2;
  cells.resize(bytes);
  const uint8_t* memory = m.memory().data();
  for (uint32_t i = 0; i < bytes; ++i) cells[i] = memory[base + (start + i) % wrap];
  return cells;
}

// The video generation is left out on purpose: a change in it alone is the ordinary case that
// redraw_rows handles by comparing cells.
bool ScreenFrames::rows_can_follow(const Machine& m, const DisplayState& now) const {
  if (!valid_ || m.graphics_mode() || now.mode != state_.mode || now.mode_control != state_.mode_control)
    return false;
  // The cursor's shape (10, 11) and place (14, 15) change the rows it leaves
  // and enters; any other register may change the whole screen.
  for (size_t r = 0; r < now.crtc.size(); ++r) {
    bool cursor_register = r == 10 || r == 11 || r == 14 || r == 15;
    if (!cursor_register && now.crtc[r] != state_.crtc[r]) return false;
  }
  return true;
}

// Needs cells and cells_ to be of equal size, which frame() checks, and state_ and cells_ to hold
// the old values still.
bool ScreenFrames::redraw_rows(const Machine& m, const DisplayState& now, const std::vector<uint8_t>& cells) {
  size_t row_bytes = cells.size() / kTextRows;
  std::array<bool, kTextRows> changed{};
  for (int row = 0; row < kTextRows; ++row) {
    size_t at = static_cast<size_t>(row) * row_bytes;
    changed[static_cast<size_t>(row)] =
        !std::equal(cells.begin() + static_cast<long>(at), cells.begin() + static_cast<long>(at + row_bytes),
                    cells_.begin() + static_cast<long>(at));
  }
  if (now.crtc != state_.crtc) {
    // The rows the cursor was and is on, where they are on the screen.
    auto cursor_row = [&](const std::array<uint8_t, 16>& crtc) {
      // The cursor address less the page's start address gives the cell on the screen: 0x0195 with
      // start 0 is cell 405, which at 80 columns is row 5. A cursor outside the page gives -1 and
      // marks no row.
      int location = (crtc[14] << 8 | crtc[15]) - (crtc[12] << 8 | crtc[13]);
      int columns = static_cast<int>(row_bytes / 2);
      return location >= 0 && location < columns * kTextRows ? location / columns : -1;
    };
    for (int row : {cursor_row(state_.crtc), cursor_row(now.crtc)})
      if (row >= 0) changed[static_cast<size_t>(row)] = true;
  }
  // Memory can be written without altering a shown cell, so the kept pictures stay good and there
  // is no news.
  if (std::find(changed.begin(), changed.end(), true) == changed.end()) return false;
  for (int i = 0; i < kPhases; ++i) {
    // A phase not drawn yet has no picture to patch; frame() draws it whole when it is first
    // needed.
    if (!drawn_[static_cast<size_t>(i)]) continue;
    BlinkPhase phase{(i & 2) != 0, (i & 1) != 0};
    for (int first = 0; first < kTextRows;) {
      if (!changed[static_cast<size_t>(first)]) {
        ++first;
        continue;
      }
      // Neighbouring changed rows go to the renderer in one call.
      int last = first;
      while (last + 1 < kTextRows && changed[static_cast<size_t>(last + 1)]) ++last;
      redraw_text_rows(m, font_, phase, first, last, pictures_[static_cast<size_t>(i)]);
      redrawn_[static_cast<size_t>(i)] = true;
      first = last + 1;
    }
  }
  return true;
}

ScreenFrames::Frame ScreenFrames::frame(const Machine& m, uint64_t now_us) {
  DisplayState state = state_of(m);
  if (!valid_ || !(state == state_)) {
    std::vector<uint8_t> cells = text_cells(m);
    if (rows_can_follow(m, state) && cells.size() == cells_.size()) {
      // redraw_rows stands first so that it runs even when news_ is already true.
      news_ = redraw_rows(m, state, cells) || news_;
    } else {
      drawn_.fill(false);
      redrawn_.fill(false);
      news_ = true;
    }
    state_ = state;
    valid_ = true;
    cells_ = std::move(cells);
    blinking_ = blinking_of(m);
  }
  // A phase the screen does not show is drawn as "on", like a .png.
  BlinkPhase phase = blink_phase_at(now_us);
  // Folding unseen phases together saves pictures: with nothing blinking the index stays 3, and
  // with only the cursor blinking it is 2 or 3.
  phase.cursor_on = phase.cursor_on || !blinking_.cursor;
  phase.characters_on = phase.characters_on || !blinking_.characters;
  Frame f;
  f.phase = index_of(phase);
  auto i = static_cast<size_t>(f.phase);
  // Read before the flags are updated below; redrawn_ may have been set during an earlier call,
  // while another phase was showing.
  f.drawn = !drawn_[i] || redrawn_[i];
  if (!drawn_[i]) {
    pictures_[i] = m.graphics_mode() ? render_graphics_screen(m) : render_text_screen(m, font_, phase);
    drawn_[i] = true;
  }
  redrawn_[i] = false;
  f.news = news_;
  news_ = false;
  f.changed = f.drawn || f.phase != last_given_;
  // Points into this object, so a later call may redraw the picture in place.
  f.picture = &pictures_[i];
  last_given_ = f.phase;
  return f;
}

uint64_t ScreenFrames::next_blink_us(const Machine& m, uint64_t now_us) const {
  // The kept flags serve only while the display is as frame() last saw it; otherwise they are
  // worked out afresh and not stored.
  Blinking b = valid_ && state_of(m) == state_ ? blinking_ : blinking_of(m);
  if (!b.cursor && !b.characters) return UINT64_MAX;
  return next_blink_change_us(now_us);
}

}  // namespace pc
