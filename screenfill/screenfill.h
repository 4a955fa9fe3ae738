#pragma once
#include <cstdint>
#include <optional>

#include "platform/pc.h"

namespace screenfill {

// The text screen's segment from the current video mode: B800 for modes 0-6, B000
// for mode 7, none for any other mode (which this program then leaves alone).
std::optional<uint16_t> ScreenSeg(pc::Machine& machine);

// The whole program: two fills of the screen with stars, 1.5 s apart.
void RunScreenFill(pc::Pc& pc);

}  // namespace screenfill
