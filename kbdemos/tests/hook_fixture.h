#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kbdemos/key_hook.h"
#include "platform/machine/machine.h"

namespace kbdemos::test {

// A bare machine with one keyboard hook installed: bytes go in as the keyboard
// sends them and come out as what the BIOS buffered.
struct HookFixture {
  pc::Machine machine{pc::MachineConfig{pc::AdapterKind::vga, pc::Clock::Kind::virtual_time}};
  KeyHook hook;
  pc::FarPtr bios_vector = machine.vectors().get(pc::vec::kKeyboard);

  void send(const std::vector<uint8_t>& bytes) {
    machine.keyboard().push(bytes);
    // One byte per poll; a byte left without its end of interrupt blocks the rest.
    for (int i = 0; i < 1000 && machine.keyboard().has_pending(); ++i) machine.poll();
  }

  // Takes every key word out of the BIOS ring, oldest first.
  std::vector<uint16_t> take_keys() {
    std::vector<uint16_t> words;
    uint16_t head = machine.bda16(pc::bda::kKbdHead);
    while (head != machine.bda16(pc::bda::kKbdTail)) {
      words.push_back(machine.memory().read16(BiosData(head)));
      head = static_cast<uint16_t>(head + 2);
      if (head >= pc::bda::kKbdBufferEnd) head = pc::bda::kKbdBufferStart;
    }
    machine.set_bda16(pc::bda::kKbdHead, head);
    return words;
  }

  uint8_t shift_state() const { return machine.bda8(pc::bda::kShiftState); }

  // Bytes since the start that the hook or the BIOS left unacknowledged or without
  // an end of interrupt, as "xx" hex codes.
  std::string unfinished_bytes() const {
    std::string out;
    for (const auto& d : machine.keyboard().log()) {
      if (d.acknowledged && d.end_of_interrupt) continue;
      char text[8];
      std::snprintf(text, sizeof text, "%02X ", d.byte);
      out += text;
    }
    return out;
  }
};

}  // namespace kbdemos::test
