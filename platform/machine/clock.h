#pragma once
#include <chrono>
#include <cstdint>

namespace pc {

// Machine time in microseconds since power-on. Real time while a person watches;
// virtual time in headless runs, where time passes only through the machine's own
// work (port accesses, polls) and explicit waits, so runs are fast and repeatable.
class Clock {
 public:
  enum class Kind { real, virtual_time };

  explicit Clock(Kind kind) : kind_(kind), start_(std::chrono::steady_clock::now()) {}

  Kind kind() const { return kind_; }
  bool is_virtual() const { return kind_ == Kind::virtual_time; }

  uint64_t now_us() const {
    if (is_virtual()) return virtual_us_;
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
  }

  // Virtual time only: lets time pass. Real time passes by itself.
  void advance_us(uint64_t us) {
    if (is_virtual()) virtual_us_ += us;
  }

 private:
  Kind kind_;
  std::chrono::steady_clock::time_point start_;
  uint64_t virtual_us_ = 0;
};

}  // namespace pc
