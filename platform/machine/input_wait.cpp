/*
 * Tells when a key-test loop is only waiting, and turns the next timer tick it could notice into a
 * sleep length.
 */
#include "platform/machine/input_wait.h"

#include <algorithm>

#include "platform/machine/machine.h"

namespace pc {

namespace {
// The BIOS timer ticks 1193182 / 65536 times a second.
constexpr double kTickUs = 65536.0 * 1e6 / Speaker::kPitHz;
}  // namespace

bool KeyTestWatch::found_nothing(const Machine& m) {
  // A key test is a call into the platform: the time of its poll is its time.
  uint64_t now = m.poll_time_us();
  uint64_t activity = m.activity();
  bool quick = empty_tests_ > 0 && now - last_test_us_ <= kMostUsBetweenTests;
  // Changed activity or a gap over 100 us restarts the count with this test as the first; the
  // twelfth in a row returns true.
  if (activity != activity_ || !quick) {
    activity_ = activity;
    empty_tests_ = 0;
  }
  last_test_us_ = now;
  if (empty_tests_ < kEmptyTestsToWait) ++empty_tests_;
  return empty_tests_ >= kEmptyTestsToWait;
}

// Otherwise the sleep would count as a long gap and restart the count.
void KeyTestWatch::woke(const Machine& m) { last_test_us_ = m.clock().now_us(); }

uint64_t next_observable_us(const Machine& m, bool blocking) {
  const InterruptVectors& v = m.vectors();
  bool own_timer = v.get(vec::kTimer).seg != InterruptVectors::kBiosSegment ||
                   v.get(vec::kUserTick).seg != InterruptVectors::kBiosSegment;
  if (!own_timer && (blocking || !m.tick_count_read())) return UINT64_MAX;
  auto ticks = static_cast<uint64_t>(static_cast<double>(m.clock().now_us()) / kTickUs);
  // The cast drops the fraction, so 1 is added to land past the tick: at 60000 us, tick 2 is due
  // at 109850.8, giving 109851.
  return static_cast<uint64_t>(static_cast<double>(ticks + 1) * kTickUs) + 1;
}

int wait_ms_until(uint64_t now_us, uint64_t until_us, int longest) {
  if (until_us == UINT64_MAX) return longest;
  uint64_t left = until_us > now_us ? until_us - now_us : 0;
  // Rounds up: 1200 us left waits 2 ms.
  return static_cast<int>(std::clamp<uint64_t>((left + 999) / 1000, 1, static_cast<uint64_t>(longest)));
}

}  // namespace pc
