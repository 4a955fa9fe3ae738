#pragma once
#include <functional>
#include <string>

#include "platform/input/key_script.h"

namespace pc {

class Machine;

// Plays a key script into the machine, one step each time the program looks for
// input: a key's bytes go to the keyboard controller, a pause lets machine time
// pass, a snapshot writes the screen. The player holds the script and reads it
// as it goes, so it is neither copied nor moved.
class ScriptPlayer {
 public:
  // Writes the screen to a file; the error message, or "" when it was written.
  using SnapWriter = std::function<std::string(const Machine&, const std::string& path)>;

  ScriptPlayer(KeyScript script, SnapWriter snap);
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Plays the next step; false when the script has none left.
  bool play_next(Machine& machine);
  bool has_next() { return reader_.has_next(); }
  // The next step is the rest of a chord (see ScriptStep::follows).
  bool next_follows() { return reader_.has_next() && reader_.peek().follows; }
  // Everything the script types has been typed: what may remain is the release
  // of the last keys, which come only when the program looks for input again.
  bool used_up() { return reader_.only_releases_left(); }
  // The first snapshot that could not be written, "" while there is none.
  const std::string& snap_error() const { return snap_error_; }
  // What stopped the script early: a file that changed or failed to read after
  // it was checked.
  const std::optional<ScriptError>& script_error() const { return reader_.error(); }

 private:
  KeyScript script_;
  KeyScriptReader reader_;
  SnapWriter snap_;
  std::string snap_path_;  // reused, so a snapshot costs no allocation of its own
  std::string snap_error_;
};

}  // namespace pc
