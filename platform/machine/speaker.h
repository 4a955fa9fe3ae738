#pragma once
#include <cstdint>
#include <vector>

namespace pc {

// The PC speaker: PIT channel 2 gives the frequency, port 0x61 bits 0 and 1 gate it
// onto the speaker. Every tone is logged with its start and length on the machine
// clock, so tests can read what a person would hear.
class Speaker {
 public:
  struct Tone {
    uint32_t hz = 0;
    uint64_t start_us = 0;
    uint64_t length_us = 0;  // 0 while it still sounds
  };
  static constexpr uint32_t kPitHz = 1193182;

  void write_command(uint8_t value) {
    // Only channel 2's lobyte/hibyte mode matters here.
    if ((value & 0xC0) == 0x80) expect_low_ = true;
  }
  void write_channel2(uint8_t value, uint64_t now) {
    if (expect_low_) {
      divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
      expect_low_ = false;
    } else {
      divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
      expect_low_ = true;
      if (sounding()) restart(now);
    }
  }
  void write_gate(uint8_t bits01, uint64_t now) {
    bool was = sounding();
    gate_ = bits01 & 3;
    if (was && !sounding()) stop(now);
    if (!was && sounding()) start(now);
  }
  uint8_t gate() const { return gate_; }
  bool sounding() const { return gate_ == 3; }
  uint32_t frequency() const { return divisor_ == 0 ? kPitHz / 65536 : kPitHz / divisor_; }
  const std::vector<Tone>& tones() const { return tones_; }
  void clear_log() { tones_.clear(); }

 private:
  void start(uint64_t now) {
    tones_.push_back(Tone{frequency(), now, 0});
    if (tones_.size() > 10000) tones_.erase(tones_.begin(), tones_.begin() + 5000);
  }
  void stop(uint64_t now) {
    if (!tones_.empty() && tones_.back().length_us == 0)
      tones_.back().length_us = now > tones_.back().start_us ? now - tones_.back().start_us : 1;
  }
  void restart(uint64_t now) {
    stop(now);
    start(now);
  }

  uint16_t divisor_ = 0;
  bool expect_low_ = true;
  uint8_t gate_ = 0;
  std::vector<Tone> tones_;
};

}  // namespace pc
