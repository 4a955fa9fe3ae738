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
// with the host's time and placed in the next buffer as far from its end as it
// was made before the buffer was asked for, so the device's latency delays a
// tone's start and its end alike and the tone keeps its length to well within
// a buffer.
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
};

}  // namespace pc
