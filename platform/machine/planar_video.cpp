/*
 * Carries out the processor's reads and writes of the four bit planes. A read copies one byte of
 * each plane into the latches, and a later write merges them with the processor's byte as the
 * registers direct, so what a write stores can depend on the read before it. Programs set those
 * registers through the ports in two steps, index first and then data.
 */
#include "platform/machine/planar_video.h"

namespace pc {

namespace gc = graphics_controller;

namespace {
uint8_t rotate_right(uint8_t v, int count) {
  count &= 7;
  // A count of 0 shifts both parts by 0 and gives v back; 0x01 rotated by 1 gives 0x80.
  return static_cast<uint8_t>((v >> count) | (v << ((8 - count) & 7)));
}
uint8_t spread(int bit) { return bit ? uint8_t{0xFF} : uint8_t{0x00}; }
}  // namespace

void PlanarVideo::reset(bool keep_memory) {
  // With these values a write lands unchanged in all four planes: map mask 0F, write mode 0, no
  // rotate or function, set/reset off, bit mask FF.
  seq_ = {0x03, 0x01, 0x0F, 0x00, 0x06};
  gc_ = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
  seq_index_ = 0;
  gc_index_ = 0;
  latches_ = {};
  // Planes nothing has written since they were last cleared are still zero,
  // and stay untouched pages.
  if (!keep_memory && planes_written_) {
    planes_.clear();
    planes_written_ = false;
  }
}

void PlanarVideo::write_sequencer_data(uint8_t v) {
  // The index is stored as written and may lie past the last register: the write is then dropped,
  // and a read gives FF.
  if (seq_index_ < seq_.size()) seq_[seq_index_] = v;
}

uint8_t PlanarVideo::read_sequencer_data() const {
  return seq_index_ < seq_.size() ? seq_[seq_index_] : uint8_t{0xFF};
}

void PlanarVideo::write_graphics_data(uint8_t v) {
  if (gc_index_ < gc_.size()) gc_[gc_index_] = v;
}

uint8_t PlanarVideo::read_graphics_data() const {
  return gc_index_ < gc_.size() ? gc_[gc_index_] : uint8_t{0xFF};
}

uint8_t PlanarVideo::read(uint32_t offset) {
  offset %= kPlaneBytes;
  // All four latches load in either read mode, because a later write takes its masked-out bits
  // from them.
  for (size_t p = 0; p < 4; ++p) latches_[p] = plane_byte(p, offset);
  if ((gc_[gc::kMode] & 0x08) == 0) return latches_[gc_[gc::kReadMapSelect] & 3];
  // Read mode 1: a bit is set where every plane that takes part matches the colour.
  uint8_t match = 0xFF;
  for (size_t p = 0; p < 4; ++p) {
    // A plane left out clears no bits, so with none taking part every pixel matches and the result
    // is FF.
    if (!((gc_[gc::kColourDontCare] >> p) & 1)) continue;
    match &= static_cast<uint8_t>(~(latches_[p] ^ spread((gc_[gc::kColourCompare] >> p) & 1)));
  }
  return match;
}

uint8_t PlanarVideo::alu(uint8_t data, uint8_t latch) const {
  switch ((gc_[gc::kDataRotate] >> 3) & 3) {
    case 1: return static_cast<uint8_t>(data & latch);
    case 2: return static_cast<uint8_t>(data | latch);
    case 3: return static_cast<uint8_t>(data ^ latch);
    default: return data;
  }
}

void PlanarVideo::write(uint32_t offset, uint8_t value) {
  offset %= kPlaneBytes;
  planes_written_ = true;
  int mode = gc_[gc::kMode] & 3;
  uint8_t rotated = rotate_right(value, gc_[gc::kDataRotate] & 7);
  for (size_t p = 0; p < 4; ++p) {
    if (!((seq_[sequencer::kMapMask] >> p) & 1)) continue;
    uint8_t latch = latches_[p];
    uint8_t mask = gc_[gc::kBitMask];
    uint8_t data = 0;
    switch (mode) {
      case 0:
        data = ((gc_[gc::kEnableSetReset] >> p) & 1) ? spread((gc_[gc::kSetReset] >> p) & 1) : rotated;
        break;
      // Mode 1 ignores the value, the function and the bit mask: a read at one offset and a write
      // at another copy a byte of each enabled plane.
      case 1: plane_byte(p, offset) = latch; continue;
      case 2: data = spread((value >> p) & 1); break;
      default:
        // Write mode 3: the colour comes from set/reset, the rotated byte masks it.
        data = spread((gc_[gc::kSetReset] >> p) & 1);
        mask = static_cast<uint8_t>(mask & rotated);
        break;
    }
    data = alu(data, latch);
    // With mask 0x80, data 0xFF and latch 0x01 the plane gets 0x81.
    plane_byte(p, offset) = static_cast<uint8_t>((data & mask) | (latch & ~mask));
  }
}

uint8_t PlanarVideo::pixel(uint32_t offset, int bit) const {
  offset %= kPlaneBytes;
  // Bit 0 is the leftmost pixel, held in 0x80. Plane p gives bit p of the colour, so a pixel set
  // in planes 0 and 2 reads as 5.
  int shift = 7 - (bit & 7);
  uint8_t colour = 0;
  for (size_t p = 0; p < 4; ++p)
    colour = static_cast<uint8_t>(colour | (((plane_byte(p, offset) >> shift) & 1) << p));
  return colour;
}

// The handlers keep a reference to `v`, so it must outlive their use in `ports`.
void install_planar_video_ports(Ports& ports, PlanarVideo& v) {
  ports.on_write(port::kSequencerIndex, [&v](uint8_t x) { v.write_sequencer_index(x); });
  ports.on_read(port::kSequencerIndex, [&v] { return v.sequencer_index(); });
  ports.on_write(port::kSequencerData, [&v](uint8_t x) { v.write_sequencer_data(x); });
  ports.on_read(port::kSequencerData, [&v] { return v.read_sequencer_data(); });
  ports.on_write(port::kGraphicsIndex, [&v](uint8_t x) { v.write_graphics_index(x); });
  ports.on_read(port::kGraphicsIndex, [&v] { return v.graphics_index(); });
  ports.on_write(port::kGraphicsData, [&v](uint8_t x) { v.write_graphics_data(x); });
  ports.on_read(port::kGraphicsData, [&v] { return v.read_graphics_data(); });
}

}  // namespace pc
