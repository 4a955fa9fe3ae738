#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/key_queue.h"
#include "platform/input/script_player.h"

namespace pc {

class Machine;

// The key script ran out while the program still wanted input, and nothing else
// will ever type: the run ends (headless runs).
struct ScriptEnd {};

// The keys a program gets, the same for every front-end: the key script first,
// then the host's keys, handed to the keyboard controller one step at a time
// whenever the program looks for input and finds nothing.
//
// A front-end owns one. Its FrontEnd::input_wanted calls give_next first and
// only waits for the host (or ends the run) when that found nothing to give;
// the keys of the host go into host_keys() as steps, from the front-end's pump
// or its wait, never straight into the keyboard controller. Its finish() hands
// back end_of_run_errors().
class KeyInput {
 public:
  KeyInput(KeyScript script, ScriptPlayer::SnapWriter snap) : player_(std::move(script), std::move(snap)) {}

  // Host key events, as press and release steps.
  KeyQueue& host_keys() { return host_keys_; }

  enum class Given : uint8_t {
    step,     // a step of the script or of the host's keys is on its way
    not_yet,  // there is one, but the program is not waiting yet
    nothing,  // neither the script nor the host has one
  };
  // The program looks for input and the keyboard has nothing on its way:
  // `blocking` for a key read, which cannot go on without a key, false for a key
  // test. A read gets the next step of the script, or else of the host's keys, at
  // once, and so does a key test for the first step of a script item. The rest
  // of a chord comes as a person's fingers bring it, after the program has
  // reacted to the key before: a key test that finds nothing right after a step
  // may be the program taking what it has (while KeyPressed do ReadKey), so only
  // the second one in a row, a program waiting, gets it.
  Given give_next(Machine& machine, bool blocking);

  // Everything the script types has been typed (see ScriptPlayer::used_up).
  bool script_used_up() { return player_.used_up(); }

  // What the run must report when it ends, one line each (a snapshot that could
  // not be written).
  std::vector<std::string> end_of_run_errors() const;

 private:
  static constexpr int kEmptyTestsBeforeStep = 2;

  ScriptPlayer player_;
  bool script_done_ = false;
  KeyQueue host_keys_;
  int empty_tests_ = 0;
};

}  // namespace pc
