/*
 * Builds a whole simulated machine in dependency order and gives tests short ways to type, to let
 * input arrive and to read the text screen. Keys come either from a script through a headless
 * front end or as raw bytes pushed into the keyboard controller. Screen reads go straight to video
 * memory, so they show what was stored there whichever layer wrote it.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/frontend/headless.h"
#include "platform/input/key_script.h"
#include "platform/testing/key_scripts.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"

namespace pc::testing {

// A machine with the layers most platform tests need, keys typed by a script.
struct MachineFixture {
  explicit MachineFixture(AdapterKind adapter = AdapterKind::vga)
      : machine(MachineConfig{adapter, Clock::Kind::virtual_time}),
        runtime(machine),
        console(machine, runtime) {}

  void type(const std::string& script) {
    // The fixture keeps ownership; the machine gets only a raw pointer, so the front end has to
    // stay here while the machine uses it.
    frontend = std::make_unique<HeadlessFrontEnd>(script_for_test(script));
    machine.set_frontend(frontend.get());
  }
  void push_bytes(const std::vector<uint8_t>& bytes) { machine.keyboard().push(bytes); }
  // Polls until the keyboard controller has delivered everything queued.
  void settle() {
    // The cap of 1000 polls keeps a test from hanging if the queue never drains.
    for (int i = 0; i < 1000 && machine.keyboard().has_pending(); ++i) machine.poll();
    machine.poll();
  }

  uint8_t char_at(int x, int y) const { return cell(x, y, 0); }
  uint8_t attr_at(int x, int y) const { return cell(x, y, 1); }
  std::string row_text(int y) const {
    std::string s;
    for (int x = 1; x <= 80; ++x) s += static_cast<char>(char_at(x, y));
    return s;
  }
  // Coordinates start at 1 and a row takes 160 bytes: x 3, y 2 gives offset 160 + 4 = 164, the
  // character for `which` 0 and its attribute at 165 for `which` 1.
  uint8_t cell(int x, int y, int which) const {
    return machine.memory().read8((uint32_t{machine.text_segment()} << 4) +
                                  static_cast<uint32_t>((y - 1) * 160 + (x - 1) * 2 + which));
  }

  Machine machine;
  Runtime runtime;
  Console console;
  std::unique_ptr<HeadlessFrontEnd> frontend;
};

inline std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace pc::testing
