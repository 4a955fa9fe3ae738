#include <algorithm>
#include <thread>

#include "platform/machine/machine.h"

namespace pc {

namespace {
// Sleeping costs the host a system call and wakes late by tens of microseconds, so
// a paced machine lets the owed time grow this far before it waits.
constexpr uint64_t kPaceSlackUs = 2000;
constexpr uint64_t kPaceSliceUs = 1000;
}  // namespace

void Machine::spend_us(uint64_t us) {
  PlatformCall call(*this);
  ++work_done_;
  if (clock_.is_virtual()) {
    clock_.advance_us(us);
    poll_inside_call();
    return;
  }
  poll_inside_call();
  if (!config_.paced) return;
  uint64_t now = clock_.now_us();
  // What the host did faster than the PC is owed as waiting; a host slower than
  // the PC owes nothing, so the pace never races to catch up.
  paced_until_us_ = std::max(paced_until_us_, now) + us;
  while (paced_until_us_ > now + kPaceSlackUs) {
    std::this_thread::sleep_for(std::chrono::microseconds(std::min(paced_until_us_ - now, kPaceSliceUs)));
    keyboard_byte_this_call_ = false;  // keys keep coming while the work takes its time
    poll_inside_call();
    now = clock_.now_us();
  }
}

}  // namespace pc
