/*
 * Picks the source of the next input step each time the program looks for one: the script while it
 * has steps, then the host's queue. Once the script has run out, script_done_ stays set and the
 * script is not asked again.
 */
#include "platform/input/key_input.h"

#include "platform/machine/machine.h"

namespace pc {

KeyInput::Given KeyInput::give_next(Machine& m, bool blocking) {
  if (!script_done_ && !player_.has_next()) script_done_ = true;
  if (script_done_ && host_keys_.empty()) return Given::nothing;
  bool rest_of_chord = !script_done_ && player_.next_follows();
  // The first empty key test makes the count 1, below 2, and is put off; the second gets the step.
  // A blocking read skips the count.
  if (!blocking && rest_of_chord && ++empty_tests_ < kEmptyTestsBeforeStep) return Given::not_yet;
  empty_tests_ = 0;
  if (!script_done_)
    player_.play_next(m);
  else
    host_keys_.hand_over(m.keyboard());
  return Given::step;
}

std::vector<std::string> KeyInput::end_of_run_errors() const {
  std::vector<std::string> errors;
  if (const auto& error = player_.script_error())
    errors.push_back("PC_KEYS: at position " + std::to_string(error->position) + ": " + error->message);
  if (!player_.snap_error().empty()) errors.push_back("<Snap>: " + player_.snap_error());
  return errors;
}

}  // namespace pc
