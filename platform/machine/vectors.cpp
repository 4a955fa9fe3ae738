/*
 * Gives C++ handlers far addresses and runs them when the machine jumps there. Registration
 * appends to a segment's list and derives the address from the position; find reverses that sum
 * for call and name_of. The vector table holds bare addresses and set does not check them, so a
 * target without code shows up only when call throws MachineFault.
 */
#include "platform/machine/vectors.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>

namespace pc {

FarPtr InterruptVectors::add(Segment& segment, std::string name, InterruptHandler handler) {
  // Keeps offsets within 16 bits: the BIOS segment has room for (10000h - 1000h) / 10h = 3840
  // entries, and one more would wrap to offset 0.
  size_t room = (0x10000 - segment.first_off) / 0x10;
  if (segment.entries.size() == room)
    throw std::length_error("no room left for code in segment " + std::to_string(segment.seg));
  FarPtr at{segment.seg, static_cast<uint16_t>(segment.first_off + 0x10 * segment.entries.size())};
  segment.entries.push_back(std::make_unique<const Entry>(Entry{std::move(name), std::move(handler)}));
  return at;
}

FarPtr InterruptVectors::register_bios(std::string name, InterruptHandler handler) {
  return add(bios_, std::move(name), std::move(handler));
}

FarPtr InterruptVectors::register_program(std::string name, InterruptHandler handler) {
  return add(program_, std::move(name), std::move(handler));
}

const InterruptVectors::Entry* InterruptVectors::find(FarPtr target) const {
  // Any segment:offset pair that reaches the code's linear address reaches the code.
  uint32_t linear = target.linear();
  auto in = [linear](const Segment& segment) -> const Entry* {
    // An address below the segment's first wraps to a huge unsigned value, which the bounds test
    // rejects. F100:0020 gives F1020h - F1000h = 20h, entry 2.
    uint32_t at = linear - segment.first_linear();
    return at % 0x10 == 0 && at / 0x10 < segment.entries.size() ? segment.entries[at / 0x10].get() : nullptr;
  };
  const Entry* entry = in(bios_);
  return entry != nullptr ? entry : in(program_);
}

void InterruptVectors::set(uint8_t vector, FarPtr target) {
  // Four bytes a vector, offset word first: vector 1Ch lies at 70h.
  uint32_t at = uint32_t{vector} * 4;
  memory_.write16(at, target.off);
  memory_.write16(at + 2, target.seg);
}

void InterruptVectors::set_all(FarPtr target) {
  std::span<uint8_t> table = memory_.writable(0, Memory::kVectorTableEnd);
  if (table.empty()) {
    for (int v = 0; v < 256; ++v) set(static_cast<uint8_t>(v), target);
    return;
  }
  const uint8_t entry[4] = {static_cast<uint8_t>(target.off), static_cast<uint8_t>(target.off >> 8),
                            static_cast<uint8_t>(target.seg), static_cast<uint8_t>(target.seg >> 8)};
  for (size_t at = 0; at < table.size(); at += 4) std::memcpy(table.data() + at, entry, 4);
}

void InterruptVectors::call(FarPtr target, Registers& regs) const {
  const Entry* entry = find(target);
  if (entry == nullptr) {
    char text[80];
    std::snprintf(text, sizeof text, "jump to %04X:%04X, where no code is loaded", target.seg, target.off);
    throw MachineFault{text};
  }
  entry->handler(regs);
}

std::string InterruptVectors::name_of(FarPtr target) const {
  const Entry* entry = find(target);
  return entry == nullptr ? std::string{} : entry->name;
}

}  // namespace pc
