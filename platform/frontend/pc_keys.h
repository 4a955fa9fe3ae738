#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pc {

// A physical key of the PC keyboard: its set-1 scan code, and whether it sends an
// E0 prefix (the grey keys of the enhanced keyboard).
struct PcKey {
  uint8_t scan = 0;
  bool extended = false;
  friend constexpr bool operator==(PcKey, PcKey) = default;
};

namespace key {
inline constexpr PcKey kEsc{0x01}, kBackspace{0x0E}, kTab{0x0F}, kEnter{0x1C}, kLeftCtrl{0x1D},
    kLeftShift{0x2A}, kRightShift{0x36}, kLeftAlt{0x38}, kSpace{0x39}, kCapsLock{0x3A}, kNumLock{0x45},
    kScrollLock{0x46}, kF1{0x3B}, kF11{0x57}, kF12{0x58};
inline constexpr PcKey kRightCtrl{0x1D, true}, kRightAlt{0x38, true}, kKeypadEnter{0x1C, true},
    kKeypadSlash{0x35, true}, kHome{0x47, true}, kUp{0x48, true}, kPgUp{0x49, true}, kLeft{0x4B, true},
    kRight{0x4D, true}, kEnd{0x4F, true}, kDown{0x50, true}, kPgDn{0x51, true}, kIns{0x52, true},
    kDel{0x53, true}, kBreak{0x46, true};
// Keypad keys without the prefix: 7 8 9 - 4 5 6 + 1 2 3 0 . and *.
inline constexpr PcKey kKeypad0{0x52}, kKeypad1{0x4F}, kKeypad2{0x50}, kKeypad3{0x51}, kKeypad4{0x4B},
    kKeypad5{0x4C}, kKeypad6{0x4D}, kKeypad7{0x47}, kKeypad8{0x48}, kKeypad9{0x49}, kKeypadMinus{0x4A},
    kKeypadPlus{0x4E}, kKeypadDot{0x53}, kKeypadStar{0x37};
constexpr PcKey function_key(int n) {  // F1-F12
  return n <= 10 ? PcKey{static_cast<uint8_t>(0x3A + n)} : PcKey{static_cast<uint8_t>(0x4C + n)};
}
PcKey keypad_digit(int digit);
}  // namespace key

// The bytes the keyboard sends for a press and a release of one key.
std::vector<uint8_t> make_bytes(PcKey key);
std::vector<uint8_t> break_bytes(PcKey key);

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend constexpr bool operator==(Modifiers, Modifiers) = default;
};

// A key as a person strikes it: modifiers down, key down, key up, modifiers up.
struct Chord {
  PcKey key;
  Modifiers mods;
  friend constexpr bool operator==(const Chord&, const Chord&) = default;
};
std::vector<uint8_t> chord_bytes(const Chord& chord);

// The key and Shift state that type this printable ASCII character on the US
// layout ('A' is Shift+a, '!' is Shift+1).
std::optional<Chord> chord_for_char(char ch);

// Key names of the key script and of front-ends: Enter Esc Tab BS Up Down Left
// Right Home End PgUp PgDn Ins Del F1-F12 KP0-KP9 KP. KP- KP+ KP* Space, the
// modifier keys LShift RShift Ctrl RCtrl Alt RAlt CapsLock NumLock ScrollLock,
// Break, and single letters and digits.
std::optional<PcKey> key_by_name(std::string_view name);

// Alt held while the decimal digits of `code` are typed on the keypad.
std::vector<uint8_t> alt_keypad_bytes(uint8_t code);

}  // namespace pc
