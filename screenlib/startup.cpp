/*
 * Asks the video service for the current mode and derives the segment, cell origin and page count
 * from that one answer, which keeps them consistent.
 */
#include "platform/pc.h"
#include "screenlib/key_codes.h"
#include "screenlib/screenlib.h"

namespace screenlib {

ScreenLib::ScreenLib(pc::Pc& pc) : ScreenLib(pc.machine, pc.console, pc.dos, pc.runtime) {}

ScreenLib::ScreenLib(pc::Machine& machine, pc::Console& console, pc::Dos& dos, pc::Runtime& runtime)
    : machine_(machine), console_(console), dos_(dos), runtime_(runtime) {
  pc::Registers regs;
  // Function 0Fh returns the mode in AL; 7 is monochrome text.
  regs.set_ah(0x0F);
  machine_.intr(pc::vec::kVideoService, regs);
  ColorCard = regs.al() != 7;
  VideoSeg = ColorCard ? 0xB800 : 0xB000;
  ScreenOrigin = pc::FarPtr{VideoSeg, 0};
  PageCount = ColorCard ? 4 : 7;
  Confirm = key::kF10;
  Cancel = key::kEsc;
  KeyMapOn = false;
}

}  // namespace screenlib
