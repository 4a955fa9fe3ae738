#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/fonts/pc_font.h"
#include "platform/frontend/png/picture.h"
#include "platform/frontend/png/screen_render.h"
#include "platform/machine/machine.h"

namespace pc {

// The pictures the window shows, drawn by the same renderer as the .png
// screen files, with the blinking of the moment. A picture is drawn again only
// when what it shows has changed: video memory, the mode, the display
// controller's registers, or a blink phase that the screen shows (a visible
// cursor, characters with attribute bit 7 while blinking is on). Each phase's
// picture is kept, so that blinking alone draws nothing; where only cells of a
// text screen or its cursor changed, only their rows are drawn again.
class ScreenFrames {
 public:
  // `font` is the character generator for the adapter's text cells.
  explicit ScreenFrames(PcFont font) : font_(std::move(font)) {}

  // The picture of the display at machine time `now_us`.
  struct Frame {
    const Picture* picture = nullptr;
    int phase = 0;         // which of the kept pictures it is (0-3)
    bool drawn = false;    // drawn just now: what the screen shows changed
    bool changed = false;  // not the picture given last (drawn, or another phase)
    // The first picture given since what the program shows changed; a phase
    // drawn later, at a blink, is not news.
    bool news = false;
  };
  Frame frame(const Machine& machine, uint64_t now_us);
  static constexpr int kPhases = 4;

  // When the picture next changes by blinking alone, in machine time; never
  // (UINT64_MAX) when nothing on the screen blinks.
  uint64_t next_blink_us(const Machine& machine, uint64_t now_us) const;

 private:
  struct DisplayState {
    uint64_t video_generation = 0;
    uint8_t mode = 0;
    uint8_t mode_control = 0;
    std::array<uint8_t, 16> crtc{};
    friend bool operator==(const DisplayState&, const DisplayState&) = default;
  };
  static DisplayState state_of(const Machine& machine);
  // Which blink phases the screen shows at all.
  struct Blinking {
    bool cursor = false;
    bool characters = false;
  };
  static Blinking blinking_of(const Machine& machine);
  // The shown text page's characters and attributes as the renderer reads them.
  static std::vector<uint8_t> text_cells(const Machine& machine);
  // From state_ to `now`, a text screen whose changes redraw_rows can draw.
  bool rows_can_follow(const Machine& machine, const DisplayState& now) const;
  // The kept pictures with the rows whose cells or cursor changed drawn again;
  // false when no row changed.
  bool redraw_rows(const Machine& machine, const DisplayState& now, const std::vector<uint8_t>& cells);

  PcFont font_;
  DisplayState state_{};
  bool valid_ = false;
  Blinking blinking_{};
  // By phase: characters on or off (bit 1), cursor on or off (bit 0).
  std::array<Picture, kPhases> pictures_{};
  std::array<bool, kPhases> drawn_{};
  std::array<bool, kPhases> redrawn_{};  // drawn again in part since last given
  std::vector<uint8_t> cells_;           // text_cells at the last state
  int last_given_ = -1;
  bool news_ = false;  // a change of the program's not yet given
};

}  // namespace pc
