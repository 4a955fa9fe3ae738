#pragma once
#include <array>
#include <cstdint>

#include "platform/machine/memory.h"
#include "platform/machine/ports.h"
#include "platform/machine/zeroed_block.h"

namespace pc {

// Ports of the EGA and VGA sequencer and graphics controller.
namespace port {
inline constexpr uint16_t kSequencerIndex = 0x3C4;
inline constexpr uint16_t kSequencerData = 0x3C5;
inline constexpr uint16_t kGraphicsIndex = 0x3CE;
inline constexpr uint16_t kGraphicsData = 0x3CF;
}  // namespace port

// Register numbers behind those ports that a graphics driver programs.
namespace sequencer {
inline constexpr int kMapMask = 2;  // planes a CPU write reaches, bits 0-3
inline constexpr int kCount = 5;
}  // namespace sequencer
namespace graphics_controller {
inline constexpr int kSetReset = 0;        // bits 0-3: the colour set/reset writes
inline constexpr int kEnableSetReset = 1;  // bits 0-3: planes that take set/reset in write mode 0
inline constexpr int kColourCompare = 2;   // read mode 1 compares the pixels with this colour
inline constexpr int kDataRotate = 3;      // bits 0-2 rotate count, bits 3-4 function
inline constexpr int kReadMapSelect = 4;   // read mode 0 returns this plane
inline constexpr int kMode = 5;            // bits 0-1 write mode, bit 3 read mode
inline constexpr int kMiscellaneous = 6;
inline constexpr int kColourDontCare = 7;  // planes that take part in the comparison
inline constexpr int kBitMask = 8;         // bits a write may change; the others keep the latch
inline constexpr int kCount = 9;
}  // namespace graphics_controller

// The sixteen-colour graphics memory of the EGA and the VGA: four bit planes of
// 64 KiB, one bit of each pixel's colour in each, reached by the processor through
// the A000 window. A write goes through the graphics controller (set/reset, data
// rotate and logical function, bit mask, write modes 0-3) into the planes the
// sequencer's map mask enables; a read loads all four latches and returns one
// plane (read mode 0) or the pixels that match a colour (read mode 1).
class PlanarVideo final : public MappedDevice {
 public:
  static constexpr uint32_t kPlaneBytes = 0x10000;
  static constexpr uint32_t kWindowBase = 0xA0000;

  uint8_t read(uint32_t offset) override;
  void write(uint32_t offset, uint8_t value) override;

  void write_sequencer_index(uint8_t v) { seq_index_ = v; }
  uint8_t sequencer_index() const { return seq_index_; }
  void write_sequencer_data(uint8_t v);
  uint8_t read_sequencer_data() const;
  void write_graphics_index(uint8_t v) { gc_index_ = v; }
  uint8_t graphics_index() const { return gc_index_; }
  void write_graphics_data(uint8_t v);
  uint8_t read_graphics_data() const;

  uint8_t sequencer(int reg) const { return seq_[static_cast<size_t>(reg)]; }
  uint8_t graphics(int reg) const { return gc_[static_cast<size_t>(reg)]; }

  // What a mode set leaves: the registers as the BIOS programs them for the
  // sixteen-colour modes and, unless `keep_memory`, every plane cleared.
  void reset(bool keep_memory);

  // The colour (0-15) of the pixel at bit 7 - `bit` of byte `offset` of the planes,
  // read without touching the latches, as the display reads it.
  uint8_t pixel(uint32_t offset, int bit) const;

 private:
  uint8_t alu(uint8_t data, uint8_t latch) const;

  uint8_t& plane_byte(size_t p, uint32_t offset) { return planes_[p * kPlaneBytes + offset]; }
  uint8_t plane_byte(size_t p, uint32_t offset) const { return planes_[p * kPlaneBytes + offset]; }

  ZeroedBlock<4 * kPlaneBytes> planes_;
  bool planes_written_ = false;  // since they were last cleared
  std::array<uint8_t, 4> latches_{};
  std::array<uint8_t, sequencer::kCount> seq_{};
  std::array<uint8_t, graphics_controller::kCount> gc_{};
  uint8_t seq_index_ = 0;
  uint8_t gc_index_ = 0;
};

// Registers the sequencer and graphics controller ports for `video`.
void install_planar_video_ports(Ports& ports, PlanarVideo& video);

}  // namespace pc
