#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/key_input.h"
#include "platform/machine/frontend.h"

namespace pc {

// No display: keys come from a script, screens go to files. The script gives its
// next step only when the program waits for input and the previous step's bytes
// are all delivered, so a snapshot shows everything the program did before it.
// When the script has nothing more, a program waiting for input ends the run
// (ScriptEnd).
class HeadlessFrontEnd : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(KeyScript script);

  void input_wanted(Machine& machine, bool blocking) override;
  uint64_t frame_interval_us() const override { return UINT64_MAX; }
  std::vector<std::string> finish(const Machine& machine) override;

  // Everything the script types has been typed: what may remain is the release
  // of the last key, which comes only when the program looks for input again.
  bool script_used_up() { return input_.script_used_up(); }

  // Key tests that find nothing, with the script used up and the screen unchanged,
  // after which a polling program counts as waiting for input.
  static constexpr int kIdlePollLimit = 2000;

 private:
  KeyInput input_;
  uint64_t idle_generation_ = 0;
  int idle_polls_ = 0;
};

}  // namespace pc
