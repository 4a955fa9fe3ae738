#pragma once
#include <cstdint>
#include <span>

namespace pc {

// The speaker's sound: a square wave at the frequency PIT channel 2 gives,
// made sample by sample. The phase is a whole number counted in the sample
// rate and carried across buffers and frequency changes, so a tone of any
// length keeps its exact frequency (no drift) and never jumps within itself
// (no click); silence is the zero line.
class SquareWave {
 public:
  SquareWave(int sample_rate, int16_t amplitude)
      : rate_(static_cast<uint32_t>(sample_rate)), amplitude_(amplitude) {}

  // 0 is silence. A tone above half the sample rate cannot be made and is
  // silent too (the PC's own speaker was as good as silent there).
  // A tone that starts from silence starts at the beginning of its period.
  void set_frequency(uint32_t hz) {
    uint32_t next = 2 * uint64_t{hz} < rate_ ? hz : 0;
    if (hz_ == 0) phase_ = 0;
    hz_ = next;
  }
  uint32_t frequency() const { return hz_; }

  void fill(std::span<int16_t> samples);

 private:
  uint32_t rate_;
  int16_t amplitude_;
  uint32_t hz_ = 0;
  // Where in its period the wave is, in [0, rate_): one period is rate_ steps
  // of hz_; the first half is high.
  uint64_t phase_ = 0;
};

}  // namespace pc
