#pragma once
#include <array>
#include <cstdint>

namespace pc {

// The 6845 display controller's registers that text programs use: cursor start and
// end scan line (10, 11), display start (12, 13) and cursor location (14, 15).
// Front-ends take the cursor from here, as the real monitor does.
class Crtc {
 public:
  void write_index(uint8_t value) { index_ = static_cast<uint8_t>(value & 0x1F); }
  uint8_t index() const { return index_; }
  void write_data(uint8_t value) { regs_[index_] = value; }
  uint8_t read_data() const { return (index_ >= 12 && index_ <= 15) ? regs_[index_] : uint8_t{0}; }

  uint8_t reg(int n) const { return regs_[n & 0x1F]; }
  void set_reg(int n, uint8_t value) { regs_[n & 0x1F] = value; }

  uint8_t cursor_start() const { return regs_[10]; }
  uint8_t cursor_end() const { return regs_[11]; }
  // Bit 5 of the start register (or a start below the end) hides the cursor.
  bool cursor_hidden() const { return (regs_[10] & 0x20) != 0; }
  uint16_t cursor_location() const { return static_cast<uint16_t>((regs_[14] << 8) | regs_[15]); }
  uint16_t start_address() const { return static_cast<uint16_t>((regs_[12] << 8) | regs_[13]); }

 private:
  uint8_t index_ = 0;
  std::array<uint8_t, 32> regs_{};
};

}  // namespace pc
