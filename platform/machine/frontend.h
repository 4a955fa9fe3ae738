#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

class Machine;

// What the machine needs from whatever shows it and types on it: a terminal, a key
// script, later a window. Every call has a harmless default, so a machine without a
// front-end (unit tests) simply sees no keys and shows nothing.
//
// A front-end turns the host's events into key steps and the machine's display
// into output; the key script and the queue of host keys that feed the machine
// are shared by all front-ends (platform/input's KeyInput).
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

  // The run is over: show the display one last time and hand back what went wrong
  // along the way that the run must still report (a snapshot that could not be
  // written), one line each. Nothing else is called after it.
  virtual std::vector<std::string> finish(const Machine& machine) {
    present(machine);
    return {};
  }
};

}  // namespace pc
