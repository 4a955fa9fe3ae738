#pragma once
#include <cstdint>
#include <optional>

#include "platform/machine/registers.h"

namespace pc {

class Machine;

// The key word the BIOS stores for one make code: scan code in the high byte,
// character in the low byte. `extended` is true for a byte that followed an E0
// prefix (the grey keys of an enhanced keyboard). Nothing for keys that produce no
// word in this shift state (modifiers, Ctrl with most digits, ...).
// Pure: the keyboard handler's decision table, tested whole.
std::optional<uint16_t> translate_make_code(uint8_t scan, bool extended, uint8_t shift_state);

// Vector 9 (the keyboard interrupt) and vector 16h (the keyboard service).
void install_bios_keyboard(Machine& machine);

// Stores a key word at the buffer tail; false (and a beep) when the ring is full.
bool bios_store_key(Machine& machine, uint16_t word);

// The keyboard service as INT 16h does it: functions 0-2, 5 and the enhanced 10h-12h.
void bios_keyboard_service(Machine& machine, Registers& regs);

}  // namespace pc
