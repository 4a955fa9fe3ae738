#pragma once
#include <cstdint>
#include <deque>
#include <vector>

namespace pc {

// The keyboard side of the 8042: bytes the keyboard has sent wait in a queue; one
// at a time is latched into the data port 0x60 and raises IRQ 1. Reading 0x60 does
// not remove the byte, so every handler down the chain reads the same one.
class KeyboardController {
 public:
  // What happened to one delivered byte, for tests and for the vector 9 checks.
  struct Delivery {
    uint8_t byte = 0;
    bool acknowledged = false;  // port 0x61 bit 7 pulsed while it was latched
    bool end_of_interrupt = false;
  };

  void push(uint8_t byte) { queue_.push_back(byte); }
  void push(const std::vector<uint8_t>& bytes) { queue_.insert(queue_.end(), bytes.begin(), bytes.end()); }
  bool has_pending() const { return !queue_.empty(); }
  size_t pending() const { return queue_.size(); }
  void clear_pending() { queue_.clear(); }

  // Latches the next byte into port 0x60; the machine then raises IRQ 1.
  uint8_t latch_next() {
    data_ = queue_.front();
    queue_.pop_front();
    log_.push_back(Delivery{data_, false, false});
    if (log_.size() > kLogLimit) log_.erase(log_.begin(), log_.begin() + kLogLimit / 2);
    return data_;
  }
  uint8_t data() const { return data_; }

  void acknowledge() {
    if (!log_.empty()) log_.back().acknowledged = true;
  }
  void end_of_interrupt() {
    if (!log_.empty()) log_.back().end_of_interrupt = true;
  }
  const std::vector<Delivery>& log() const { return log_; }

 private:
  static constexpr size_t kLogLimit = 4096;
  std::deque<uint8_t> queue_;
  uint8_t data_ = 0;
  std::vector<Delivery> log_;
};

}  // namespace pc
