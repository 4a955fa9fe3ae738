/*
 * Handlers live in a map keyed by linear address, while the vector table itself lives in the
 * machine's memory. Registering code only gives it an address; an interrupt reaches it once set
 * has written that address into the table, where invoke fetches it with get and passes it to call.
 */
#include "platform/machine/vectors.h"

#include <cstdio>

namespace pc {

// Slots are 16 bytes apart: the first two BIOS handlers get F000:1000 and F000:1010. The caller's
// counter is advanced through the reference.
FarPtr InterruptVectors::add(uint16_t seg, uint16_t& next_off, std::string name, InterruptHandler handler) {
  FarPtr at{seg, next_off};
  next_off = static_cast<uint16_t>(next_off + 0x10);
  handlers_[at.linear()] = Entry{std::move(name), std::move(handler)};
  return at;
}

FarPtr InterruptVectors::register_bios(std::string name, InterruptHandler handler) {
  return add(kBiosSegment, next_bios_off_, std::move(name), std::move(handler));
}

FarPtr InterruptVectors::register_program(std::string name, InterruptHandler handler) {
  return add(kProgramSegment, next_program_off_, std::move(name), std::move(handler));
}

FarPtr InterruptVectors::get(uint8_t vector) const {
  uint32_t at = uint32_t{vector} * 4;
  return FarPtr{memory_.read16(at + 2), memory_.read16(at)};
}

void InterruptVectors::set(uint8_t vector, FarPtr target) {
  // Entries are four bytes, offset word first: vector 1Ch has its offset at 70h and its segment at
  // 72h.
  uint32_t at = uint32_t{vector} * 4;
  memory_.write16(at, target.off);
  memory_.write16(at + 2, target.seg);
}

void InterruptVectors::call(FarPtr target, Registers& regs) const {
  auto it = handlers_.find(target.linear());
  if (it == handlers_.end()) {
    char text[80];
    std::snprintf(text, sizeof text, "jump to %04X:%04X, where no code is loaded", target.seg, target.off);
    throw MachineFault{text};
  }
  // Copy the callable: a handler may replace vectors (and so the map is not touched),
  // but keep the call independent of the entry all the same.
  InterruptHandler handler = it->second.handler;
  handler(regs);
}

std::string InterruptVectors::name_of(FarPtr target) const {
  auto it = handlers_.find(target.linear());
  return it == handlers_.end() ? std::string{} : it->second.name;
}

}  // namespace pc
