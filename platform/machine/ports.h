#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>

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
// ignores writes, like an empty ISA bus.
class Ports {
 public:
  using Reader = std::function<uint8_t()>;
  using Writer = std::function<void(uint8_t)>;

  void on_read(uint16_t port, Reader reader) { readers_[port] = std::move(reader); }
  void on_write(uint16_t port, Writer writer) { writers_[port] = std::move(writer); }

  uint8_t in(uint16_t port) {
    ++read_counts_[port];
    auto it = readers_.find(port);
    return it == readers_.end() ? uint8_t{0xFF} : it->second();
  }
  void out(uint16_t port, uint8_t value) const {
    auto it = writers_.find(port);
    if (it != writers_.end()) it->second(value);
  }

  // How often each port was read: lets tests see who polls what.
  uint64_t read_count(uint16_t port) const {
    auto it = read_counts_.find(port);
    return it == read_counts_.end() ? 0 : it->second;
  }

 private:
  std::unordered_map<uint16_t, uint64_t> read_counts_;
  std::unordered_map<uint16_t, Reader> readers_;
  std::unordered_map<uint16_t, Writer> writers_;
};

}  // namespace pc
