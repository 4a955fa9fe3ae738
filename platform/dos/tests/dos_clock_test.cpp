// The time of day DOS gives a program, as the machine's waits see it: DOS
// keeps it by the timer's ticks, so a loop that reads it watches them.
#include <gtest/gtest.h>

#include "platform/machine/input_wait.h"
#include "platform/testing/dos_fixture.h"

namespace pc {
namespace {

TEST(DosClock, AKeyTestLoopReadingTheTimeOfDayWakesForTheTicks) {
  testing::DosFixture f;
  f.machine.clock().advance_us(100'000);
  f.machine.poll();  // a tick, and nothing read since
  ASSERT_EQ(next_observable_us(f.machine, false), UINT64_MAX);
  DosTime time = f.dos->get_time();
  EXPECT_LT(time.hour, 24);
  EXPECT_NE(next_observable_us(f.machine, false), UINT64_MAX);
}

}  // namespace
}  // namespace pc
