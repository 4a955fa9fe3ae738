/*
 * Fills the text screen with stars twice, first in a normal and then in a bright colour, pausing
 * after each. The BIOS video mode decides both the segment to write to and the pair of attributes,
 * and an unsuitable mode ends the run with nothing drawn.
 */
#include "screenfill/screenfill.h"

#include "screenfill/fast_video.h"

namespace screenfill {

namespace {
constexpr uint16_t kStar = 42;
// A full screen of 80 columns by 25 rows, counted in words.
constexpr uint16_t kCells = 2000;
constexpr uint32_t kPauseMs = 1500;

struct ScreenFillState {
  bool IsColour = false;
  uint16_t FillCell = 0;
};
}  // namespace

std::optional<uint16_t> ScreenSeg(pc::Machine& machine) {
  pc::Registers regs;
  regs.set_ah(0x0F);
  machine.intr(pc::vec::kVideoService, regs);
  uint8_t mode = regs.al();
  if (mode <= 6) return 0xB800;
  if (mode == 7) return 0xB000;
  return std::nullopt;
}

void RunScreenFill(pc::Pc& pc) {
  FastVideo video(pc.machine, pc.console);
  auto seg = ScreenSeg(pc.machine);
  // A mode without a text screen of its own: writing anywhere would be wrong.
  if (!seg) return;
  ScreenFillState state;
  state.IsColour = *seg == 0xB800;
  // The attribute is the high byte of the cell: 0x17 and star 42 make 0x172A.
  state.FillCell = static_cast<uint16_t>((state.IsColour ? 0x17 : 0x07) * 256 + kStar);
  video.FastFill(pc::FarPtr{*seg, 0}, state.FillCell, kCells);
  pc.console.delay(kPauseMs);
  // The same colours with the intensity bit, 8, added.
  state.FillCell = static_cast<uint16_t>((state.IsColour ? 0x1F : 0x0F) * 256 + kStar);
  video.FastFill(pc::FarPtr{*seg, 0}, state.FillCell, kCells);
  pc.console.delay(kPauseMs);
}

}  // namespace screenfill
