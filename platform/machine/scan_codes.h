#pragma once
// The PC keyboard as the machine knows it: the set-1 scan codes, the bytes one
// key sends when it goes down and when it comes up, and the US layout's legends.
// The BIOS, the keyboard hooks of the programs, the front-ends and the key
// scripts all speak of keys in these names.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pc {

// Make codes of the keys the BIOS and the programs treat specially. The release
// of a key sends its make code with kRelease set.
namespace scan {
inline constexpr uint8_t kEsc = 0x01;
inline constexpr uint8_t kBackspace = 0x0E;
inline constexpr uint8_t kTab = 0x0F;
inline constexpr uint8_t kEnter = 0x1C;
inline constexpr uint8_t kCtrl = 0x1D;
inline constexpr uint8_t kLeftShift = 0x2A;
inline constexpr uint8_t kSlash = 0x35;  // with E0: the keypad's /
inline constexpr uint8_t kRightShift = 0x36;
inline constexpr uint8_t kKeypadStar = 0x37;
inline constexpr uint8_t kAlt = 0x38;
inline constexpr uint8_t kSpace = 0x39;
inline constexpr uint8_t kCapsLock = 0x3A;
inline constexpr uint8_t kF1 = 0x3B;
inline constexpr uint8_t kF10 = 0x44;
inline constexpr uint8_t kNumLock = 0x45;
inline constexpr uint8_t kScrollLock = 0x46;  // with E0, or under Ctrl: Break
// The keypad: 7 8 9 - 4 5 6 + 1 2 3 0 . in one block; without the E0 prefix the
// digits double as the cursor keys when Num Lock is off.
// clang-format off
inline constexpr uint8_t kKeypad7 = 0x47, kKeypad8 = 0x48, kKeypad9 = 0x49, kKeypadMinus = 0x4A,
                         kKeypad4 = 0x4B, kKeypad5 = 0x4C, kKeypad6 = 0x4D, kKeypadPlus = 0x4E,
                         kKeypad1 = 0x4F, kKeypad2 = 0x50, kKeypad3 = 0x51, kKeypad0 = 0x52, kKeypadDot = 0x53;
// clang-format on
inline constexpr uint8_t kIns = kKeypad0;
inline constexpr uint8_t kDel = kKeypadDot;
inline constexpr uint8_t kF11 = 0x57;
inline constexpr uint8_t kF12 = 0x58;

// The enhanced keyboard sends E0 before the grey keys, and E1 before Pause.
inline constexpr uint8_t kPrefixE0 = 0xE0;
inline constexpr uint8_t kPrefixE1 = 0xE1;
inline constexpr uint8_t kRelease = 0x80;
}  // namespace scan

// A physical key of the PC keyboard: its set-1 scan code, and whether it sends an
// E0 prefix (the grey keys of the enhanced keyboard).
struct PcKey {
  uint8_t scan = 0;
  bool extended = false;
  friend constexpr bool operator==(PcKey, PcKey) = default;
};

namespace key {
inline constexpr PcKey kEsc{scan::kEsc}, kBackspace{scan::kBackspace}, kTab{scan::kTab}, kEnter{scan::kEnter},
    kLeftCtrl{scan::kCtrl}, kLeftShift{scan::kLeftShift}, kRightShift{scan::kRightShift},
    kLeftAlt{scan::kAlt}, kSpace{scan::kSpace}, kCapsLock{scan::kCapsLock}, kNumLock{scan::kNumLock},
    kScrollLock{scan::kScrollLock}, kF1{scan::kF1}, kF11{scan::kF11}, kF12{scan::kF12};
inline constexpr PcKey kRightCtrl{scan::kCtrl, true}, kRightAlt{scan::kAlt, true},
    kKeypadEnter{scan::kEnter, true}, kKeypadSlash{scan::kSlash, true}, kHome{scan::kKeypad7, true},
    kUp{scan::kKeypad8, true}, kPgUp{scan::kKeypad9, true}, kLeft{scan::kKeypad4, true},
    kRight{scan::kKeypad6, true}, kEnd{scan::kKeypad1, true}, kDown{scan::kKeypad2, true},
    kPgDn{scan::kKeypad3, true}, kIns{scan::kIns, true}, kDel{scan::kDel, true},
    kBreak{scan::kScrollLock, true};
// Keypad keys without the prefix.
inline constexpr PcKey kKeypad0{scan::kKeypad0}, kKeypad1{scan::kKeypad1}, kKeypad2{scan::kKeypad2},
    kKeypad3{scan::kKeypad3}, kKeypad4{scan::kKeypad4}, kKeypad5{scan::kKeypad5}, kKeypad6{scan::kKeypad6},
    kKeypad7{scan::kKeypad7}, kKeypad8{scan::kKeypad8}, kKeypad9{scan::kKeypad9},
    kKeypadMinus{scan::kKeypadMinus}, kKeypadPlus{scan::kKeypadPlus}, kKeypadDot{scan::kKeypadDot},
    kKeypadStar{scan::kKeypadStar};
constexpr PcKey function_key(int n) {  // F1-F12
  return n <= 10 ? PcKey{static_cast<uint8_t>(scan::kF1 - 1 + n)}
                 : PcKey{static_cast<uint8_t>(scan::kF11 - 11 + n)};
}
// The keypad key of a decimal digit 0-9.
PcKey keypad_digit(int digit);
}  // namespace key

// The bytes of one key event, the E0 prefix first where the key has one.
struct KeyBytes {
  std::array<uint8_t, 2> bytes{};
  uint8_t size = 0;
  const uint8_t* begin() const { return bytes.data(); }
  const uint8_t* end() const { return bytes.data() + size; }
};
constexpr KeyBytes make_code(PcKey k) {
  return k.extended ? KeyBytes{{scan::kPrefixE0, k.scan}, 2} : KeyBytes{{k.scan, 0}, 1};
}
constexpr KeyBytes break_code(PcKey k) {
  auto b = static_cast<uint8_t>(k.scan | scan::kRelease);
  return k.extended ? KeyBytes{{scan::kPrefixE0, b}, 2} : KeyBytes{{b, 0}, 1};
}

// The same as byte vectors, for callers that collect whole sequences.
std::vector<uint8_t> make_bytes(PcKey key);
std::vector<uint8_t> break_bytes(PcKey key);

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend constexpr bool operator==(Modifiers, Modifiers) = default;
};

// A key as a person strikes it: modifiers down (Ctrl, Alt, Shift), key down, key
// up, modifiers up in the reverse order.
struct Chord {
  PcKey key;
  Modifiers mods;
  friend constexpr bool operator==(const Chord&, const Chord&) = default;
};
// The keys of a chord in the order they go down (at most four).
struct ChordKeys {
  std::array<PcKey, 4> keys{};
  uint8_t size = 0;
};
ChordKeys chord_keys(const Chord& chord);
std::vector<uint8_t> chord_bytes(const Chord& chord);

// The key and Shift state that type this printable ASCII character on the US
// layout ('A' is Shift+a, '!' is Shift+1).
std::optional<Chord> chord_for_char(char ch);

// Alt held while the decimal digits of `code` are typed on the keypad: the keys
// in the order they go down and up, Alt first and last.
std::vector<uint8_t> alt_keypad_bytes(uint8_t code);

}  // namespace pc
