// getfield fed any key stream over any field definition: every type code,
// picture, length, position, value and starting state the input can spell
// (the fuzz preset builds it).
//
// Beyond crashes and sanitizer reports it checks what getfield promises a
// caller that breaks its rules: the value keeps within its declared length,
// and no write leaves the visible page (the video memory around it, the other
// pages included, stays as it was).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/frontend/key_word_frontend.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "screenlib/library_layers.h"
#include "screenlib/screenlib.h"

namespace {

// The key words getfield acts on most, so that short inputs reach them; any
// other word can still be spelled in full.
constexpr uint16_t kKeys[] = {0x1C0D, 0x0F09, 0x011B, 0x4800, 0x5000, 0x4B00, 0x4D00, 0x4700, 0x4F00, 0x5300,
                              0x5200, 0x0E08, 0x0004, 0x0013, 0x0012, 0x0019, 0x0007, 0x0005, 0x0018, 0x7300,
                              0x7400, 0x7500, 0x7700, 0x3B00, 0x3C00, 0x3D00, 0x4400, 0x00A1, 0x00D9, 0x00E1};

std::vector<uint16_t> key_words(FuzzedDataProvider& in) {
  std::vector<uint16_t> words;
  while (in.remaining_bytes() > 0 && words.size() < 400) {
    const uint8_t how = in.ConsumeIntegral<uint8_t>();
    if (how < 128) {
      words.push_back(kKeys[how % std::size(kKeys)]);
    } else if (how < 224) {
      words.push_back(in.ConsumeIntegral<uint8_t>());  // a character
    } else {
      words.push_back(in.ConsumeIntegral<uint16_t>());
    }
  }
  return words;
}

// One machine and the layers on it for the whole run, the memory put back to
// its state after start-up before each input: booting afresh costs fifty times
// the edit itself, and every console made anew would leave a handler behind.
struct World : screenlib::LibraryLayers {
  pc::Memory booted{machine.memory()};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const auto x = in.ConsumeIntegralInRange<uint16_t>(0, 82);
  const auto y = in.ConsumeIntegralInRange<uint16_t>(0, 26);
  const auto attr = in.ConsumeIntegral<uint8_t>();
  const uint16_t len =
      in.ConsumeBool() ? in.ConsumeIntegralInRange<uint16_t>(0, 82) : in.ConsumeIntegral<uint16_t>();
  const uint8_t type =
      in.ConsumeBool() ? in.ConsumeIntegralInRange<uint8_t>(0, 12) : in.ConsumeIntegral<uint8_t>();
  const std::string picture = in.ConsumeRandomLengthString(100);
  const auto declared_max = in.ConsumeIntegral<uint8_t>();
  const std::string value = in.ConsumeRandomLengthString(300);
  const bool insert = in.ConsumeBool();
  const bool key_map = in.ConsumeBool();
  const uint16_t last_key = in.PickValueInArray<uint16_t>({13, 331, 19, 9});

  static World world;
  pc::Machine& machine = world.machine;
  screenlib::ScreenLib& lib = world.lib;
  machine.memory() = world.booted;
  machine.speaker().clear_log();
  world.runtime.clear_io_error();

  pc::KeyWordFrontEnd keys(key_words(in));
  machine.set_frontend(&keys);
  lib.InsertOn = insert;
  lib.KeyMapOn = key_map;
  lib.LastKey = last_key;

  // The video memory around the visible page: from 8 kB before it to the end of
  // the fourth page.
  const uint8_t* page = machine.memory().data() + (uint32_t{machine.text_segment()} << 4);
  const std::vector<uint8_t> below(page - 8192, page);
  const std::vector<uint8_t> above(page + screenlib::kScreenBytes, page + 4 * 4096);

  screenlib::BoundedString s{declared_max, {}};
  s.assign(value);
  try {
    (void)lib.getfield(x, y, attr, len, type, picture, s);
  } catch (const pc::ScriptEnd&) {
    // The keys ran out while the field was still being edited.
  }
  machine.set_frontend(nullptr);
  if (s.bytes.size() > s.max) __builtin_trap();
  if (!std::equal(below.begin(), below.end(), page - 8192) ||
      !std::equal(above.begin(), above.end(), page + screenlib::kScreenBytes))
    __builtin_trap();
  return 0;
}
