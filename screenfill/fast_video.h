#pragma once
#include <cstdint>

#include "platform/console/console.h"
#include "platform/machine/far_ptr.h"
#include "platform/machine/machine.h"

namespace screenfill {

// Word writes and copies of video memory. While the console's snow-check switch is
// on (a CGA in a colour text mode) each word is stored only in a retrace of the
// display, so the screen does not flicker; otherwise the routines run at full speed.
class FastVideo {
 public:
  FastVideo(pc::Machine& machine, pc::Console& console) : machine_(machine), console_(console) {}

  // Stores `cell` into `count` consecutive words from `destination` upwards.
  void FastFill(pc::FarPtr destination, uint16_t cell, uint16_t count);
  // Copies count div 2 words; meant for copies into video memory.
  void MoveToScreen(pc::FarPtr source, pc::FarPtr destination, uint16_t count);
  // Copies count div 2 words; meant for copies out of video memory.
  void MoveFromScreen(pc::FarPtr source, pc::FarPtr destination, uint16_t count);

 private:
  enum class Synchronised { store, load };
  void move_words(pc::FarPtr source, pc::FarPtr destination, uint16_t count, Synchronised which);

  pc::Machine& machine_;
  pc::Console& console_;
};

}  // namespace screenfill
