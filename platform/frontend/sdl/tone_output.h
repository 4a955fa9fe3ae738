#pragma once
#include <SDL_audio.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/frontend/sdl/square_wave.h"

namespace pc {

// The speaker through SDL's audio: the machine says when a tone starts, changes
// and stops; the audio thread plays the square wave. Each change is stamped
// with the host's time and played at the sample that time falls on, counted
// from the first buffer asked for (whose end is taken to be that moment). So
// the device's latency delays a tone's start and its end alike, and a tone
// keeps its length to the sample whether the device asks for its buffers
// early or late; only when the device's clock and the host's part by more
// than kResyncSamples is the count begun again.
class ToneOutput {
 public:
  // The device, or nullptr with `error` set (one line) when audio cannot open.
  [[nodiscard]] static std::unique_ptr<ToneOutput> open(std::string& error);
  ~ToneOutput();
  ToneOutput(const ToneOutput&) = delete;
  ToneOutput& operator=(const ToneOutput&) = delete;

  // The speaker sounds at `hz` from now on; 0 silences it.
  void set_frequency(uint32_t hz);

  static constexpr int kSampleRate = 48'000;
  static constexpr int kBufferSamples = 480;  // 10 ms
  static constexpr int16_t kAmplitude = 6'000;
  static constexpr int kResyncSamples = kSampleRate;  // a second

 private:
  using Clock = std::chrono::steady_clock;
  struct Change {
    Clock::time_point at;
    uint32_t hz;
  };
  ToneOutput(SDL_AudioDeviceID device, int rate);
  static void callback(void* self, Uint8* stream, int bytes);
  void fill(int16_t* samples, int count);

  SDL_AudioDeviceID device_ = 0;
  int rate_;
  SquareWave wave_;
  std::mutex mutex_;  // guards changes_
  std::deque<Change> changes_;
  // The audio thread's own: samples made so far, and the moment of the
  // host's clock one of them is taken to be played at.
  int64_t made_ = 0;
  bool anchored_ = false;
  Clock::time_point anchor_time_{};
  int64_t anchor_sample_ = 0;
};

}  // namespace pc
