#include "platform/frontend/sdl/tone_output.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/frontend/sdl/alsa_messages.h"

namespace pc {

std::unique_ptr<ToneOutput> ToneOutput::open(std::string& error) {
  quiet_alsa_messages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = callback;
  // The object is made only once the device is open; the callback does not run
  // before SDL_PauseAudioDevice, so it never sees the object unfinished.
  auto output = std::unique_ptr<ToneOutput>(new ToneOutput(0, kSampleRate));
  wanted.userdata = output.get();
  SDL_AudioSpec got{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return nullptr;  // the destructor lets go of the audio subsystem
  }
  output->device_ = device;
  output->rate_ = got.freq;
  output->wave_ = SquareWave(got.freq, kAmplitude);
  SDL_PauseAudioDevice(device, 0);
  return output;
}

ToneOutput::ToneOutput(SDL_AudioDeviceID device, int rate)
    : device_(device), rate_(rate), wave_(rate, kAmplitude) {}

ToneOutput::~ToneOutput() {
  // The last change (a tone's end) is played before the device closes, so a
  // tone that ends with the program is neither cut short nor left sounding.
  auto until = Clock::now() + std::chrono::milliseconds(1000 * kResyncSamples / kSampleRate + 50);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (changes_.empty()) break;
    }
    if (Clock::now() >= until || device_ == 0) break;
    SDL_Delay(1);
  }
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void ToneOutput::set_frequency(uint32_t hz) {
  std::lock_guard<std::mutex> lock(mutex_);
  changes_.push_back(Change{Clock::now(), hz});
}

void ToneOutput::callback(void* self, Uint8* stream, int bytes) {
  static_cast<ToneOutput*>(self)->fill(reinterpret_cast<int16_t*>(stream), bytes / 2);
}

void ToneOutput::fill(int16_t* samples, int count) {
  Clock::time_point now = Clock::now();
  int64_t end = made_ + count;
  auto sample_at = [&](Clock::time_point t) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(t - anchor_time_).count();
    return anchor_sample_ + us * rate_ / 1'000'000;
  };
  // The buffer asked for now is taken to end now; so is any buffer asked for
  // when the device's clock has drifted too far from the host's.
  if (!anchored_ || std::abs(sample_at(now) - end) > kResyncSamples) {
    anchored_ = true;
    anchor_time_ = now;
    anchor_sample_ = end;
  }
  int at = 0;
  for (;;) {
    Change change{};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (changes_.empty() || sample_at(changes_.front().at) >= end) break;
      change = changes_.front();
      changes_.pop_front();
    }
    // A change whose sample has passed (made before the count began) plays at once.
    int start = static_cast<int>(std::clamp<int64_t>(sample_at(change.at) - made_, at, count));
    wave_.fill(std::span<int16_t>(samples + at, static_cast<size_t>(start - at)));
    wave_.set_frequency(change.hz);
    at = start;
  }
  wave_.fill(std::span<int16_t>(samples + at, static_cast<size_t>(count - at)));
  made_ = end;
}

}  // namespace pc
