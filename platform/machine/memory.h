#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/machine/far_ptr.h"
#include "platform/machine/zeroed_block.h"

namespace pc {

// A device that decodes part of the address space itself instead of plain memory:
// the EGA and VGA bit planes behind the A000 window. Offsets count from the start
// of the range it is mapped at.
class MappedDevice {
 public:
  virtual ~MappedDevice() = default;
  virtual uint8_t read(uint32_t offset) = 0;
  virtual void write(uint32_t offset, uint8_t value) = 0;
};

// The PC's address space: 1 MiB plus the 64 KiB that segment FFFF reaches past it.
// Plain bytes; the BIOS data area, the interrupt vector table and video memory all
// live here at their real addresses, so programs and front-ends read the same bytes.
class Memory {
 public:
  static constexpr uint32_t kSize = 0x110000;
  // The display memory of every adapter: A0000-BFFFF.
  static constexpr uint32_t kVideoBegin = 0xA0000;
  static constexpr uint32_t kVideoEnd = 0xC0000;
  // The interrupt vector table: 256 far pointers from address 0.
  static constexpr uint32_t kVectorTableEnd = 0x400;
  // Display memory is watched for writes in lines of this many bytes, a text
  // row of 80 cells.
  static constexpr uint32_t kVideoLineBytes = 160;
  static constexpr uint32_t kVideoLines = (kVideoEnd - kVideoBegin + kVideoLineBytes - 1) / kVideoLineBytes;

  Memory() = default;
  // A copy is the whole state: the bytes, the counts, the watch and the mapped
  // device (a machine is put back to an earlier state by assigning one); the
  // display's count moves on, as for a write of all of it.
  Memory(const Memory& other) { copy_from(other); }
  Memory& operator=(const Memory& other) {
    if (this != &other) copy_from(other);
    return *this;
  }
  Memory(Memory&&) noexcept = default;
  Memory& operator=(Memory&&) noexcept = default;
  ~Memory() = default;

  uint8_t read8(uint32_t linear) const {
    // Addresses past the end wrap, as segment FFFF's do; most are inside.
    if (linear >= kSize) linear %= kSize;
    notice(linear);
    if (linear - device_begin_ < device_size_) return device_->read(linear - device_begin_);
    return bytes_[linear];
  }
  uint16_t read16(uint32_t linear) const {
    return static_cast<uint16_t>(read8(linear) | (read8(linear + 1) << 8));
  }
  uint32_t read32(uint32_t linear) const { return read16(linear) | (uint32_t{read16(linear + 2)} << 16); }
  void write8(uint32_t linear, uint8_t value) {
    if (linear >= kSize) linear %= kSize;
    if (watch_ && linear >= watch_begin_ && linear < watch_end_) watch_(linear);
    if (device_ && linear - device_begin_ < device_size_)
      device_->write(linear - device_begin_, value);
    else
      bytes_[linear] = value;
    ++generation_;
    if (linear >= kVideoBegin && linear < kVideoEnd)
      line_written_[(linear - kVideoBegin) / kVideoLineBytes] = ++video_generation_;
  }
  void write16(uint32_t linear, uint16_t value) {
    write8(linear, static_cast<uint8_t>(value));
    write8(linear + 1, static_cast<uint8_t>(value >> 8));
  }
  void write32(uint32_t linear, uint32_t value) {
    write16(linear, static_cast<uint16_t>(value));
    write16(linear + 2, static_cast<uint16_t>(value >> 16));
  }

  // The bytes [begin, begin + size) for a run of writes through a pointer, as a
  // program's own loop over video memory makes them; the run counts as one write.
  // Empty when a watch or a mapped device covers any of them (or the range leaves
  // the address space): then each byte must go through write8, which they see.
  std::span<uint8_t> writable(uint32_t begin, uint32_t size) {
    auto overlaps = [&](uint32_t b, uint32_t e) { return begin < e && begin + size > b; };
    if (begin > kSize || size > kSize - begin || (watch_ && overlaps(watch_begin_, watch_end_)) ||
        (device_ && overlaps(device_begin_, device_begin_ + device_size_)))
      return {};
    ++generation_;
    if (size > 0 && overlaps(kVideoBegin, kVideoEnd)) {
      ++video_generation_;
      uint32_t first = (std::max(begin, kVideoBegin) - kVideoBegin) / kVideoLineBytes;
      uint32_t last = (std::min(begin + size, kVideoEnd) - 1 - kVideoBegin) / kVideoLineBytes;
      for (uint32_t line = first; line <= last; ++line) line_written_[line] = video_generation_;
    }
    return std::span<uint8_t>(bytes_.data() + begin, size);
  }

  uint8_t read8(FarPtr p) const { return read8(p.linear()); }
  uint16_t read16(FarPtr p) const { return read16(p.linear()); }
  void write8(FarPtr p, uint8_t v) { write8(p.linear(), v); }
  void write16(FarPtr p, uint16_t v) { write16(p.linear(), v); }

  // Read-only view for front-ends and screen dumps. Callers stay within kSize. A
  // mapped device's range shows the plain bytes beneath it, not the device.
  const uint8_t* data() const { return bytes_.data(); }

  // Reads of low memory (the vector table, the BIOS data area), which is plain
  // memory always: devices are mapped only in the display's range.
  uint8_t low8(uint32_t linear) const {
    notice(linear);
    return bytes_[linear];
  }
  uint16_t low16(uint32_t linear) const {
    // Either byte in the noticed range (an empty range counts as at most its
    // neighbour read, which only makes a waiting program look more often).
    if (linear + 1 - noticed_begin_ <= noticed_size_) read_noticed_ = true;
    return static_cast<uint16_t>(bytes_[linear] | (bytes_[linear + 1] << 8));
  }
  // The same outside the noticed range, where the caller knows a read is
  // (the vector table; the data area's other fields).
  uint8_t unnoticed8(uint32_t linear) const {
    assert(linear - noticed_begin_ >= noticed_size_);
    return bytes_[linear];
  }
  uint16_t unnoticed16(uint32_t linear) const {
    assert(linear - noticed_begin_ >= noticed_size_ && linear + 1 - noticed_begin_ >= noticed_size_);
    return static_cast<uint16_t>(bytes_[linear] | (bytes_[linear + 1] << 8));
  }

  // Hands reads and writes of [begin, begin + size) to `device` (nullptr gives the
  // range back to plain memory). Reads through the range are the device's: they
  // may change its state (the planes' latches), as the hardware's reads do, so a
  // front-end reads such a device directly instead.
  void map_device(uint32_t begin, uint32_t size, MappedDevice* device) {
    assert(device == nullptr || begin >= kVideoBegin);
    device_begin_ = begin;
    device_size_ = device ? size : 0;
    device_ = device;
  }
  const MappedDevice* mapped_device() const { return device_; }

  // Counts every write; lets the headless front-end tell a program that is working
  // from one that only polls the keyboard.
  uint64_t generation() const { return generation_; }
  // The same for the display memory alone (A000-BFFF), which the BIOS's own
  // bookkeeping (the timer tick) never touches.
  uint64_t video_generation() const { return video_generation_; }
  // The lines of display memory (kVideoLineBytes each, counted from
  // kVideoBegin) that may have been written since video_generation() was
  // `since`, a bit each, for up to 64 lines from line `first`; lines past the
  // end count as written. The count never goes back, not even when a copy is
  // assigned, so a front-end that kept a count can ask this of the rows it
  // shows.
  uint64_t video_lines_written_since(uint32_t first, uint32_t count, uint64_t since) const {
    uint64_t all = count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    if (since < lines_reset_at_) return all;
    uint64_t lines = 0;
    for (uint32_t i = 0; i < count && i < 64; ++i) {
      uint32_t line = first + i;
      if (line >= kVideoLines || line_written_[line] > since) lines |= uint64_t{1} << i;
    }
    return lines;
  }

  // One range whose reads are noticed: read_noticed() says whether a byte of
  // it was read through read8, low8 or low16 (or the wider reads) since
  // forget_reads(), and is true until the first forget_reads(), when nothing
  // is known of the readers yet. The machine notices the timer's count in the data area, which
  // a program waiting for a key may be watching. Front-ends read through
  // data(), and the machine's reads it knows lie outside through unnoticed8
  // and unnoticed16, unseen.
  void notice_reads(uint32_t begin, uint32_t size) {
    assert(begin >= kVectorTableEnd);
    noticed_begin_ = begin;
    noticed_size_ = size;
    read_noticed_ = true;
  }
  bool read_noticed() const { return read_noticed_; }
  void forget_reads() { read_noticed_ = false; }

  // One watched range: the hook sees the address before each write into it.
  // The machine uses it to notice writes to CGA memory outside retrace (snow).
  void set_write_watch(uint32_t begin, uint32_t end, std::function<void(uint32_t)> hook) {
    watch_begin_ = begin;
    watch_end_ = end;
    watch_ = std::move(hook);
  }

  // Every byte zero. Memory nothing has written since it was last cleared is
  // still zero, and its pages stay untouched.
  void clear() {
    if (generation_ == cleared_at_) return;
    bytes_.clear();
    cleared_at_ = generation_;
    lines_reset_at_ = ++video_generation_;
  }

 private:
  void notice(uint32_t linear) const {
    if (linear - noticed_begin_ < noticed_size_) read_noticed_ = true;
  }
  void copy_from(const Memory& other) {
    bytes_ = other.bytes_;
    generation_ = other.generation_;
    cleared_at_ = other.cleared_at_;
    // Every line counts as written by the copy.
    video_generation_ = std::max(video_generation_, other.video_generation_) + 1;
    lines_reset_at_ = video_generation_;
    watch_begin_ = other.watch_begin_;
    watch_end_ = other.watch_end_;
    watch_ = other.watch_;
    device_ = other.device_;
    device_begin_ = other.device_begin_;
    device_size_ = other.device_size_;
    noticed_begin_ = other.noticed_begin_;
    noticed_size_ = other.noticed_size_;
    read_noticed_ = other.read_noticed_;
  }

  ZeroedBlock<kSize> bytes_;
  uint64_t generation_ = 0;
  uint64_t cleared_at_ = 0;  // generation_ when the bytes were last all zero
  uint64_t video_generation_ = 0;
  // Per line of display memory, video_generation_ at its last write; before
  // lines_reset_at_ every line counts as written.
  std::array<uint64_t, kVideoLines> line_written_{};
  uint64_t lines_reset_at_ = 0;
  uint32_t watch_begin_ = 0;
  uint32_t watch_end_ = 0;
  std::function<void(uint32_t)> watch_;
  MappedDevice* device_ = nullptr;
  uint32_t device_begin_ = 0;
  uint32_t device_size_ = 0;
  uint32_t noticed_begin_ = 0;
  uint32_t noticed_size_ = 0;
  mutable bool read_noticed_ = false;
};

}  // namespace pc
