#pragma once
// The terminals' key tables, one a protocol, as plain lists: the fixed
// sequences of the legacy keyboards, the kitty keyboard protocol's numbers for
// the keys that type nothing, the control keys that modifyOtherKeys and CSI u
// number by their character, and the bits of win32-input-mode's key state.
// Each list is data only, so that a test can hold every entry against the
// terminals' own documentation.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/machine/scan_codes.h"

namespace pc {

// Where one fixed byte sequence leads.
struct KeySequence {
  std::string_view bytes;
  PcKey key;
  Modifiers mods;
};
// Every fixed sequence the decoder knows: xterm's cursor, editing, keypad and
// function keys in their normal and application forms, the VT220's editing
// and function keys, the Linux console's F1-F5 and rxvt's Home and End.
// Sequences with parameters (modifiers, kitty, win32, modifyOtherKeys) are
// parsed, not listed; a modified legacy key is its unmodified entry with the
// modifiers of its parameter. No entry is the start of another.
std::span<const KeySequence> legacy_key_table();
const KeySequence* find_legacy_sequence(std::string_view bytes);

// The kitty keyboard protocol's numbers (in the private-use area) of keys
// that have no character: the lock keys, the keypad, the modifier keys alone.
struct KittyKeyCode {
  int code;
  PcKey key;
};
std::span<const KittyKeyCode> kitty_key_table();
std::optional<PcKey> kitty_functional_key(int code);
// Numbers from here on are kitty's functional keys, never characters.
inline constexpr int kKittyFirstFunctionalCode = 57344;

// Keys that the kitty protocol, CSI u and modifyOtherKeys number by their
// control character: Esc, Enter, Tab and Backspace (both of its codes).
struct ControlCodeKey {
  int code;
  PcKey key;
};
std::span<const ControlCodeKey> control_code_table();

// The control key state of a win32-input-mode key (dwControlKeyState).
namespace win32_state {
inline constexpr int kRightAlt = 0x0001;
inline constexpr int kLeftAlt = 0x0002;
inline constexpr int kRightCtrl = 0x0004;
inline constexpr int kLeftCtrl = 0x0008;
inline constexpr int kShift = 0x0010;
inline constexpr int kNumLock = 0x0020;
inline constexpr int kCapsLock = 0x0080;
inline constexpr int kEnhancedKey = 0x0100;  // a grey key: the PC sends E0 before it
}  // namespace win32_state

}  // namespace pc
