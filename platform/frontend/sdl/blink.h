#pragma once
#include <cstdint>

#include "platform/frontend/png/screen_render.h"

namespace pc {

// The display blinks as the PC's does, counted in frames of its 60 Hz
// monitor: characters with attribute bit 7 every 32 frames (about 1.9 Hz,
// shown for the first 16), the cursor every 16 frames (shown for the first 8).
inline constexpr uint64_t kBlinkFrameHz = 60;
inline constexpr uint64_t kCursorPhaseFrames = 8;
inline constexpr uint64_t kCharacterPhaseFrames = 16;

// The phase the display shows at `us` of machine time.
BlinkPhase blink_phase_at(uint64_t us);
// The first moment after `us` at which the phase of the cursor (and so of
// either) changes.
uint64_t next_blink_change_us(uint64_t us);

}  // namespace pc
