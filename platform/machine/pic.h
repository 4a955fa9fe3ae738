#pragma once
#include <cstdint>

namespace pc {

// The 8259 interrupt controller, as far as the PC's programs touch it: a mask
// register on port 0x21 and the end-of-interrupt command on port 0x20. An IRQ
// stays in service from its delivery until an end of interrupt clears it; while
// it is in service, that IRQ and the lower-priority ones are not delivered.
class Pic {
 public:
  static constexpr int kTimerIrq = 0;
  static constexpr int kKeyboardIrq = 1;
  // The non-specific end of interrupt, written to port 0x20.
  static constexpr uint8_t kEndOfInterrupt = 0x20;

  bool can_deliver(int irq) const {
    if (mask_ & (1u << irq)) return false;
    // An IRQ of the same or higher priority (lower number) in service blocks it.
    uint8_t blocking = static_cast<uint8_t>((2u << irq) - 1);
    return (in_service_ & blocking) == 0;
  }
  void begin_service(int irq) { in_service_ = static_cast<uint8_t>(in_service_ | (1u << irq)); }
  bool in_service(int irq) const { return (in_service_ & (1u << irq)) != 0; }

  void write_command(uint8_t value) {
    // Non-specific EOI (0x20): clears the highest-priority IRQ in service.
    if ((value & 0xE0) == 0x20) {
      for (int irq = 0; irq < 8; ++irq) {
        if (in_service_ & (1u << irq)) {
          in_service_ = static_cast<uint8_t>(in_service_ & ~(1u << irq));
          ++eoi_count_;
          break;
        }
      }
    } else if ((value & 0xF8) == 0x60) {  // specific EOI
      in_service_ = static_cast<uint8_t>(in_service_ & ~(1u << (value & 7)));
      ++eoi_count_;
    }
  }
  uint8_t mask() const { return mask_; }
  void set_mask(uint8_t value) { mask_ = value; }
  uint64_t eoi_count() const { return eoi_count_; }

 private:
  uint8_t mask_ = 0;
  uint8_t in_service_ = 0;
  uint64_t eoi_count_ = 0;
};

}  // namespace pc
