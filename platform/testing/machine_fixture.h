/*
 * Joins a machine on virtual time with a runtime and a console, all in the test's own process. A
 * test feeds keys as a script or as raw bytes, lets the machine poll, and then reads characters
 * and attributes back from the screen.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/frontend/headless.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "platform/testing/key_scripts.h"
#include "platform/testing/video_cells.h"

namespace pc::testing {

// A machine with the layers most platform tests need, keys typed by a script.
struct MachineFixture {
  explicit MachineFixture(AdapterKind adapter = AdapterKind::vga)
      : machine(MachineConfig{adapter, Clock::Kind::virtual_time}),
        runtime(machine),
        console(machine, runtime) {}

  void type(const std::string& script) {
    // A malformed script throws before the current front end is replaced.
    frontend = std::make_unique<HeadlessFrontEnd>(script_for_test(script));
    machine.set_frontend(frontend.get());
  }
  void push_bytes(const std::vector<uint8_t>& bytes) { machine.keyboard().push(bytes); }
  // Polls until the keyboard controller has delivered everything queued.
  void settle() {
    // The bound of 1000 polls keeps a queue that never drains from hanging the test. The poll
    // after the loop runs even when nothing was pending.
    for (int i = 0; i < 1000 && machine.keyboard().has_pending(); ++i) machine.poll();
    machine.poll();
  }

  uint8_t char_at(int x, int y) const { return testing::char_at(machine, x, y); }
  uint8_t attr_at(int x, int y) const { return testing::attr_at(machine, x, y); }
  std::string row_text(int y) const { return text_at(machine, 1, y, 80); }

  // Members are constructed in this order, and the runtime and console are built on the machine,
  // so it has to stay first.
  Machine machine;
  Runtime runtime;
  Console console;
  std::unique_ptr<HeadlessFrontEnd> frontend;
};

}  // namespace pc::testing
