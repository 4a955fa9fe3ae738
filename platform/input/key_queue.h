#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

namespace pc {

class KeyboardController;

// Key events from the host (a terminal, a window) waiting for the program, as
// press and release steps: the bytes the keyboard sends for one key going down
// or coming up. A step is handed to the keyboard controller only when the
// program looks for input and finds none, so a burst or a paste waits here
// instead of overflowing the BIOS buffer.
class KeyQueue {
 public:
  // One step: an E0 or E1 prefix with the code it belongs to, or one code.
  void push_step(std::span<const uint8_t> bytes);
  // A run of keyboard bytes, cut into its steps: an E0 prefix goes with the byte
  // after it, an E1 prefix (Pause) with the two after it.
  void push_bytes(std::span<const uint8_t> bytes);

  bool empty() const { return step_sizes_.empty(); }
  size_t steps() const { return step_sizes_.size(); }
  // Hands the oldest step to the keyboard controller; false when none waits.
  bool hand_over(KeyboardController& keyboard);

  // Steps pushed and handed over since the start: the step pushed as number n
  // (pushed() just after its push) has reached the keyboard once handed_over() >= n.
  uint64_t pushed() const { return pushed_; }
  uint64_t handed_over() const { return handed_over_; }

 private:
  std::deque<uint8_t> bytes_;
  std::deque<uint8_t> step_sizes_;
  uint64_t pushed_ = 0;
  uint64_t handed_over_ = 0;
};

}  // namespace pc
