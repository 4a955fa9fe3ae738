#include "platform/frontend/sdl/blink.h"

namespace pc {

namespace {
uint64_t frames_at(uint64_t us) { return us * kBlinkFrameHz / 1'000'000; }
}  // namespace

BlinkPhase blink_phase_at(uint64_t us) {
  uint64_t frames = frames_at(us);
  return BlinkPhase{(frames / kCharacterPhaseFrames) % 2 == 0, (frames / kCursorPhaseFrames) % 2 == 0};
}

uint64_t next_blink_change_us(uint64_t us) {
  // The character phases are whole multiples of the cursor's, so the cursor's
  // next change is the next change of either.
  uint64_t next_frame = (frames_at(us) / kCursorPhaseFrames + 1) * kCursorPhaseFrames;
  // The first microsecond at which frames_at reaches next_frame.
  return (next_frame * 1'000'000 + kBlinkFrameHz - 1) / kBlinkFrameHz;
}

}  // namespace pc
