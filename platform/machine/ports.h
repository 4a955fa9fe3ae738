#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace pc {

// Port numbers the machine and the programs use.
namespace port {
inline constexpr uint16_t kPicCommand = 0x20;
inline constexpr uint16_t kPicMask = 0x21;
inline constexpr uint16_t kPitChannel0 = 0x40;
inline constexpr uint16_t kPitChannel2 = 0x42;
inline constexpr uint16_t kPitCommand = 0x43;
inline constexpr uint16_t kKeyboardData = 0x60;
inline constexpr uint16_t kSystemControl = 0x61;  // keyboard acknowledge (bit 7), speaker (bits 0-1)
inline constexpr uint16_t kKeyboardStatus = 0x64;
inline constexpr uint16_t kMonoCrtcIndex = 0x3B4;
inline constexpr uint16_t kMonoCrtcData = 0x3B5;
inline constexpr uint16_t kMonoStatus = 0x3BA;
inline constexpr uint16_t kColourCrtcIndex = 0x3D4;
inline constexpr uint16_t kColourCrtcData = 0x3D5;
inline constexpr uint16_t kColourStatus = 0x3DA;
// Bit 7 of port 0x61, pulsed to take a byte off the keyboard.
inline constexpr uint8_t kKeyboardAcknowledge = 0x80;
}  // namespace port

// The I/O port space as registered handlers. An unregistered port reads 0xFF and
// ignores writes, like an empty ISA bus. The PC's devices all answer below
// 400h, where a port finds its handler in a table; others in a map.
class Ports {
 public:
  using Reader = std::function<uint8_t()>;
  using Writer = std::function<void(uint8_t)>;

  void on_read(uint16_t port, Reader reader);
  void on_write(uint16_t port, Writer writer);

  uint8_t in(uint16_t port) {
    if (port < kTablePorts) {
      uint8_t slot = read_slot_[port];
      if (slot == 0) return note_unanswered_read(port);
      Read& read = reads_[slot - 1u];
      ++read.count;
      return read.reader();
    }
    return note_unanswered_read(port);
  }
  void out(uint16_t port, uint8_t value) const {
    if (port < kTablePorts) {
      if (uint8_t slot = write_slot_[port]) writers_[slot - 1u](value);
    }
  }

  // How often each port was read: lets tests see who polls what.
  uint64_t read_count(uint16_t port) const;

  static constexpr uint16_t kTablePorts = 0x400;

 private:
  struct Read {
    Reader reader;
    uint64_t count = 0;
  };
  uint8_t note_unanswered_read(uint16_t port) {
    ++unanswered_reads_[port];
    return 0xFF;
  }

  // Per port, 1 + the index of its handler, or 0 for none.
  std::array<uint8_t, kTablePorts> read_slot_{};
  std::array<uint8_t, kTablePorts> write_slot_{};
  std::vector<Read> reads_;
  std::vector<Writer> writers_;
  std::unordered_map<uint16_t, uint64_t> unanswered_reads_;
};

}  // namespace pc
