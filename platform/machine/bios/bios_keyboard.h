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

// The keyboard's bytes of the BIOS data area: the shift state (0040:0017), the
// keys held (0018), the Alt+keypad number (0019), the enhanced keyboard's flags
// (0096) and the lock lights (0097).
struct KeyboardState {
  uint8_t shift = 0;
  uint8_t held = 0;
  uint8_t alt_keypad = 0;
  uint8_t flags3 = 0;
  uint8_t leds = 0;
  friend constexpr bool operator==(const KeyboardState&, const KeyboardState&) = default;
};

// What the keyboard interrupt does besides updating the state.
enum class KeyboardAction : uint8_t {
  none,
  store,       // put `word` into the key buffer
  ctrl_break,  // flush the buffer, set the break flag, call vector 1Bh, store the word 0000
  reset,       // Ctrl+Alt+Del
};

struct KeyboardStep {
  KeyboardState state;
  KeyboardAction action = KeyboardAction::none;
  uint16_t word = 0;
};

// The keyboard interrupt's decision for one byte from the keyboard, given the
// state before it. Pure: the interrupt handler is this step between reading
// port 0x60 and the end of interrupt, and the step is tested whole.
KeyboardStep keyboard_step(KeyboardState state, uint8_t byte);

// Vector 9 (the keyboard interrupt) and vector 16h (the keyboard service).
void install_bios_keyboard(Machine& machine);

// Stores a key word at the buffer tail; false when the ring is full.
[[nodiscard]] bool bios_store_key(Machine& machine, uint16_t word);

// The keyboard service as INT 16h does it: functions 0-2, 5 and the enhanced 10h-12h.
void bios_keyboard_service(Machine& machine, Registers& regs);

}  // namespace pc
