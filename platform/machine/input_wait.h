#pragma once
#include <cstdint>

namespace pc {

class Machine;

// Tells a program that waits for a person from one that works between its key
// tests, so that a front-end sleeps only for the first. A key test that finds
// nothing many times in a row, each soon after the one before, with nothing
// drawn and no work done in between, is a program waiting. A program that
// draws, does work or computes for a while between its tests is working and
// must keep its pace.
class KeyTestWatch {
 public:
  // A key test found nothing; true when the program is waiting.
  [[nodiscard]] bool found_nothing(const Machine& m);
  // The front-end slept after found_nothing: the time asleep is not the program's.
  void woke(const Machine& m);
  // A key is on its way: the program has something to do.
  void reset() { empty_tests_ = 0; }

  static constexpr int kEmptyTestsToWait = 12;
  // A loop that only looks for keys takes a few microseconds a round; one that
  // takes longer between two looks is doing something else as well, and a
  // program computing between its key tests must never be put to sleep.
  static constexpr uint64_t kMostUsBetweenTests = 100;

 private:
  uint64_t activity_ = 0;
  uint64_t last_test_us_ = 0;
  int empty_tests_ = 0;
};

// The next moment, in machine time, at which a program waiting for a key could
// see anything but a key. A program that handles the timer itself (INT 8 or
// 1C) runs that handler at the next tick. A key-test loop that read the
// timer's count in the data area since the last tick may be counting ticks, so
// its next moment is the next tick too; one that did not sees the count only
// when it reads it, and the ticks slept through are counted by then. Otherwise
// there is none (UINT64_MAX).
[[nodiscard]] uint64_t next_observable_us(const Machine& m, bool blocking);

// Milliseconds from machine time `now_us` to `until_us` (UINT64_MAX: none), at
// least 1 so that a moment already due cannot make a wait spin, at most `longest`.
[[nodiscard]] int wait_ms_until(uint64_t now_us, uint64_t until_us, int longest);

}  // namespace pc
