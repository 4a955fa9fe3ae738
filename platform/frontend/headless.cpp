#include "platform/frontend/headless.h"

#include "platform/frontend/screen_dump.h"
#include "platform/machine/machine.h"

namespace pc {

HeadlessFrontEnd::HeadlessFrontEnd(KeyScript script) : input_(std::move(script), write_screen) {}

void HeadlessFrontEnd::input_wanted(Machine& m, bool blocking) {
  if (input_.give_next(m, blocking) != KeyInput::Given::nothing) return;
  if (blocking) throw ScriptEnd{};
  // A key test: a program that only polls, changing nothing on the screen, is
  // waiting. Display memory alone counts: the timer's tick count in the data area
  // changes all the while and is not the program working. Work given to the
  // machine counts too, though drawing outside the window changes no memory.
  uint64_t generation = m.activity();
  bool working = generation != idle_generation_;
  idle_generation_ = generation;
  if (working) {
    idle_polls_ = 0;
  } else if (++idle_polls_ > kIdlePollLimit) {
    throw ScriptEnd{};
  }
  m.clock().advance_us(50);
}

std::vector<std::string> HeadlessFrontEnd::finish(const Machine&) { return input_.end_of_run_errors(); }

}  // namespace pc
