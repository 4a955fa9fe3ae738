/*
 * Carries out one script step per call, and reports a failed snapshot through snap_error_ rather
 * than by stopping the script.
 */
#include "platform/input/script_player.h"

#include "platform/machine/machine.h"

namespace pc {

ScriptPlayer::ScriptPlayer(KeyScript script, SnapWriter snap)
    : script_(std::move(script)), reader_(script_.reader()), snap_(std::move(snap)) {}

bool ScriptPlayer::play_next(Machine& m) {
  ScriptStep step;
  if (!reader_.next(step)) return false;
  switch (step.kind) {
    case ScriptStep::Kind::keys:
      for (uint8_t byte : step.keys) m.keyboard().push(byte);
      break;
    case ScriptStep::Kind::wait: m.delay_ms(step.wait_ms); break;
    case ScriptStep::Kind::snap: {
      snap_path_.assign(step.file);
      std::string error = snap_ ? snap_(m, snap_path_) : std::string{};
      if (!error.empty() && snap_error_.empty()) snap_error_ = std::move(error);
      break;
    }
  }
  return true;
}

}  // namespace pc
