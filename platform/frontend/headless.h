#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/input/key_script.h"
#include "platform/machine/frontend.h"

namespace pc {

// The key script ran out while the program still wanted input: the run ends.
struct ScriptEnd {};

// No display: keys come from a script, screens go to files. The script gives its
// next item only when the program waits for input and the previous key's bytes are
// all delivered, so a snapshot shows everything the program did before it.
class HeadlessFrontEnd : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(std::vector<ScriptItem> items);

  void input_wanted(Machine& machine, bool blocking) override;
  uint64_t frame_interval_us() const override { return UINT64_MAX; }

  // A snapshot that could not be written; reported when the run ends.
  const std::string& snap_error() const { return snap_error_; }
  // Everything the script types has been typed: what may remain is the release
  // of the last key, which comes only when the program looks for input again.
  bool script_used_up() const;

  // Key tests that find nothing, with the script used up and the screen unchanged,
  // after which a polling program counts as waiting for input.
  static constexpr int kIdlePollLimit = 2000;

 private:
  std::deque<ScriptItem> items_;
  std::string snap_error_;
  uint64_t idle_generation_ = 0;
  int idle_polls_ = 0;
};

}  // namespace pc
