#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/input/key_input.h"
#include "platform/machine/bios/bios_keyboard.h"
#include "platform/machine/frontend.h"

namespace pc {

// Keys for the fuzz targets, which drive a part of a program with any keys at
// a pace no key script could keep: prepared BIOS key words (scan code high,
// character low) go into the BIOS key buffer one at a time, each when the
// program looks for a key and finds none. When they are used up, the run ends
// as a used-up key script ends it (ScriptEnd).
class KeyWordFrontEnd final : public FrontEnd {
 public:
  explicit KeyWordFrontEnd(std::vector<uint16_t> words) : words_(std::move(words)) {}

  void input_wanted(Machine& machine, bool) override {
    if (next_ == words_.size()) throw ScriptEnd{};
    (void)bios_store_key(machine, words_[next_++]);
  }

 private:
  std::vector<uint16_t> words_;
  size_t next_ = 0;
};

}  // namespace pc
