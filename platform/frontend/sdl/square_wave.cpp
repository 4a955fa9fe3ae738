/*
 * Fills sample buffers with the current tone, or with zeros when there is none.
 */
#include "platform/frontend/sdl/square_wave.h"

namespace pc {

void SquareWave::fill(std::span<int16_t> samples) {
  if (hz_ == 0) {
    for (int16_t& s : samples) s = 0;
    return;
  }
  for (int16_t& s : samples) {
    s = 2 * phase_ < rate_ ? amplitude_ : static_cast<int16_t>(-amplitude_);
    phase_ += hz_;
    // One subtraction is enough: hz_ is below half of rate_.
    if (phase_ >= rate_) phase_ -= rate_;
  }
}

}  // namespace pc
