#pragma once
#include <cstdint>

namespace pc {

class Machine;

// What the machine needs from whatever shows it and types on it: a terminal, a key
// script, later a window. Every call has a harmless default, so a machine without a
// front-end (unit tests) simply sees no keys and shows nothing.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Called at the program's calls into the platform: queue key bytes from the host
  // into the machine's keyboard controller.
  virtual void pump(Machine&) {}

  // The program looks for a key and none is on its way: the BIOS buffer and the
  // keyboard queue are empty. `blocking` is true when it cannot go on without one
  // (a key read), false for a key test. A front-end may wait here for the host.
  virtual void input_wanted(Machine&, bool /*blocking*/) {}

  // Show the machine's display as it is now; called at most at the frame rate.
  virtual void present(const Machine&) {}

  // The speaker started (hz > 0) or stopped (0).
  virtual void sound(uint32_t /*hz*/) {}

  // How often present() is worth calling, in microseconds of machine time.
  virtual uint64_t frame_interval_us() const { return 16'667; }
};

}  // namespace pc
