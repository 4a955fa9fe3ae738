// Telling a program that waits for a person from one that works, and what a
// waiting program can still see: the moments a front-end may sleep until.
#include "platform/machine/input_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/machine/machine.h"

namespace pc {
namespace {

constexpr double kTickUs = 65536.0 * 1e6 / 1193182.0;

// Key tests `tests` times, `between` done before each; whether the last one
// found the program waiting.
template <typename Between>
bool waiting_after(Machine& m, int tests, Between between) {
  KeyTestWatch watch;
  bool waiting = false;
  for (int i = 0; i < tests; ++i) {
    between(m, i);
    waiting = watch.found_nothing(m);
  }
  return waiting;
}

TEST(KeyTestWatch, OnlyAQuickLoopThatChangesNothingIsWaiting) {
  Machine m;
  auto quick = [](Machine& machine, int) { machine.clock().advance_us(5); };
  EXPECT_FALSE(waiting_after(m, KeyTestWatch::kEmptyTestsToWait - 1, quick));
  EXPECT_TRUE(waiting_after(m, KeyTestWatch::kEmptyTestsToWait, quick));
  EXPECT_TRUE(waiting_after(m, 1000, quick));

  // Drawing, work given to the machine, or a long spell of computing between
  // the tests: the program is busy, however often it finds no key.
  EXPECT_FALSE(waiting_after(m, 1000, [](Machine& machine, int i) {
    machine.clock().advance_us(5);
    if (i % 8 == 0) machine.memory().write8(0xB8000, static_cast<uint8_t>(i));
  }));
  EXPECT_FALSE(waiting_after(m, 1000, [](Machine& machine, int i) {
    if (i % 8 == 0) machine.spend_us(5);
  }));
  EXPECT_FALSE(waiting_after(m, 1000, [](Machine& machine, int) {
    machine.clock().advance_us(KeyTestWatch::kMostUsBetweenTests + 1);
  }));
  // The tick the BIOS counts in the data area is no work of the program's.
  EXPECT_TRUE(waiting_after(m, 1000, [](Machine& machine, int) {
    machine.clock().advance_us(5);
    machine.poll();
  }));
}

TEST(KeyTestWatch, TimeAsleepIsNotTheProgramsAndAKeyStartsTheCountAgain) {
  Machine m;
  KeyTestWatch watch;
  for (int i = 0; i < KeyTestWatch::kEmptyTestsToWait; ++i) (void)watch.found_nothing(m);
  m.clock().advance_us(50'000);
  watch.woke(m);
  EXPECT_TRUE(watch.found_nothing(m));
  watch.reset();
  EXPECT_FALSE(watch.found_nothing(m));
}

TEST(NextObservable, AKeyTestSeesTheNextTickAReadOnlyAHandlerOfItsOwn) {
  Machine m;
  m.clock().advance_us(100'000);  // after the first tick, before the second
  const auto next_tick = static_cast<uint64_t>(2 * kTickUs);
  EXPECT_NEAR(static_cast<double>(next_observable_us(m, false)), static_cast<double>(next_tick), 2.0);
  EXPECT_EQ(next_observable_us(m, true), UINT64_MAX);

  m.vectors().set(vec::kUserTick, m.vectors().register_program("tick", [](Registers&) {}));
  EXPECT_NEAR(static_cast<double>(next_observable_us(m, true)), static_cast<double>(next_tick), 2.0);
}

TEST(NextObservable, AKeyTestLoopWakesForTheTicksOnlyWhileItReadsTheirCount) {
  Machine m;
  m.clock().advance_us(100'000);
  m.poll();  // the first tick, and no read of the count since
  EXPECT_EQ(next_observable_us(m, false), UINT64_MAX);
  (void)m.bda32(bda::kTicks);
  const auto next_tick = static_cast<uint64_t>(2 * kTickUs);
  EXPECT_NEAR(static_cast<double>(next_observable_us(m, false)), static_cast<double>(next_tick), 2.0);
  EXPECT_EQ(next_observable_us(m, true), UINT64_MAX);
  // What a front-end reads to show the screen is not the program's reading.
  m.clock().advance_us(20'000);
  m.poll();
  (void)m.memory().data()[bda::kBase + bda::kTicks];
  EXPECT_EQ(next_observable_us(m, false), UINT64_MAX);
}

TEST(NextObservable, WaitsAreWholeMillisecondsNeverZero) {
  EXPECT_EQ(wait_ms_until(1000, 1000, 250), 1);
  EXPECT_EQ(wait_ms_until(2000, 1000, 250), 1);
  EXPECT_EQ(wait_ms_until(1000, 3500, 250), 3);
  EXPECT_EQ(wait_ms_until(0, 10'000'000, 250), 250);
  EXPECT_EQ(wait_ms_until(0, UINT64_MAX, 250), 250);
}

// A front-end that sleeps through a key read, as the terminal and the window do
// when nothing but a key can change what the program sees.
class SleepingFrontEnd final : public FrontEnd {
 public:
  void input_wanted(Machine&, bool) override { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
};

TEST(WaitForInput, TheTickCountIsUpToDateAfterASleep) {
  Machine m(MachineConfig{AdapterKind::vga, Clock::Kind::real});
  SleepingFrontEnd sleeping;
  m.set_frontend(&sleeping);
  m.poll();
  uint32_t before = m.bda32(bda::kTicks);
  m.wait_for_input(true);
  uint64_t due = static_cast<uint64_t>(static_cast<double>(m.clock().now_us()) / kTickUs);
  // 300 ms are five ticks; the count holds them all at once, not one per call.
  EXPECT_GE(m.bda32(bda::kTicks) - before, 5u);
  EXPECT_GE(m.bda32(bda::kTicks) + 1, due);
  m.set_frontend(nullptr);
}

}  // namespace
}  // namespace pc
