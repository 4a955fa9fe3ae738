/*
 * Translates between characters, key names and the set-1 scan code bytes a PC keyboard sends.
 * Lookups by character or name yield a PcKey or a Chord, and the byte builders expand those into
 * press and release sequences, all resting on make_bytes and break_bytes. Nothing here keeps state
 * between calls, so each sequence releases every key it presses.
 */
#include "platform/frontend/pc_keys.h"

#include <array>
#include <cctype>
#include <string>

namespace pc {

namespace key {
// `digit` must not be negative: the remainder would be negative too and index outside the array.
PcKey keypad_digit(int digit) {
  constexpr std::array<PcKey, 10> keys = {kKeypad0, kKeypad1, kKeypad2, kKeypad3, kKeypad4,
                                          kKeypad5, kKeypad6, kKeypad7, kKeypad8, kKeypad9};
  return keys[static_cast<size_t>(digit % 10)];
}
}  // namespace key

std::vector<uint8_t> make_bytes(PcKey k) {
  if (k.extended) return {0xE0, k.scan};
  return {k.scan};
}

std::vector<uint8_t> break_bytes(PcKey k) {
  // A release is the press code with bit 7 set, so Enter's 1C becomes 9C. The E0 prefix stays
  // unchanged and is sent again.
  uint8_t b = static_cast<uint8_t>(k.scan | 0x80);
  if (k.extended) return {0xE0, b};
  return {b};
}

std::vector<uint8_t> chord_bytes(const Chord& chord) {
  std::vector<uint8_t> bytes;
  auto add = [&](const std::vector<uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); };
  // Ctrl-Break is its own sequence on the enhanced keyboard: E0 46 E0 C6 under Ctrl.
  if (chord.mods.ctrl) add(make_bytes(key::kLeftCtrl));
  // Modifiers are released in the reverse order of their presses, so they enclose the key. Shift+a
  // gives 2A 1E 9E AA.
  if (chord.mods.alt) add(make_bytes(key::kLeftAlt));
  if (chord.mods.shift) add(make_bytes(key::kLeftShift));
  add(make_bytes(chord.key));
  add(break_bytes(chord.key));
  if (chord.mods.shift) add(break_bytes(key::kLeftShift));
  if (chord.mods.alt) add(break_bytes(key::kLeftAlt));
  if (chord.mods.ctrl) add(break_bytes(key::kLeftCtrl));
  return bytes;
}

namespace {
// US layout: unshifted and shifted character of each scan code that types one.
struct TypingRow {
  uint8_t scan;
  char plain;
  char shifted;
};
// clang-format off
constexpr std::array<TypingRow, 47> kTyping = {{
    {0x02, '1', '!'},  {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'},  {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'},  {0x0D, '=', '+'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'},  {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'},  {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'},  {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'},  {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'},  {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},  {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'},  {0x35, '/', '?'},
}};
// clang-format on

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters because tolower is undefined for negative values other than EOF, which a
  // signed char can hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

// Space is handled apart since it has no row in the table. 'A' matches the shifted column of scan
// 1E and returns it with Shift; characters in neither column, such as a newline, give nullopt.
std::optional<Chord> chord_for_char(char ch) {
  if (ch == ' ') return Chord{key::kSpace, {}};
  for (const TypingRow& row : kTyping) {
    if (row.plain == ch) return Chord{PcKey{row.scan}, {}};
    if (row.shifted == ch) return Chord{PcKey{row.scan}, Modifiers{true, false, false}};
  }
  return std::nullopt;
}

std::optional<PcKey> key_by_name(std::string_view name) {
  struct Named {
    const char* name;
    PcKey key;
  };
  // clang-format off
  static constexpr Named kNames[] = {
      {"enter", key::kEnter},       {"esc", key::kEsc},           {"tab", key::kTab},
      {"bs", key::kBackspace},      {"backspace", key::kBackspace}, {"space", key::kSpace},
      {"up", key::kUp},             {"down", key::kDown},         {"left", key::kLeft},
      {"right", key::kRight},       {"home", key::kHome},         {"end", key::kEnd},
      {"pgup", key::kPgUp},         {"pgdn", key::kPgDn},         {"ins", key::kIns},
      {"del", key::kDel},           {"kp0", key::kKeypad0},       {"kp1", key::kKeypad1},
      {"kp2", key::kKeypad2},       {"kp3", key::kKeypad3},       {"kp4", key::kKeypad4},
      {"kp5", key::kKeypad5},       {"kp6", key::kKeypad6},       {"kp7", key::kKeypad7},
      {"kp8", key::kKeypad8},       {"kp9", key::kKeypad9},       {"kp.", key::kKeypadDot},
      {"kp-", key::kKeypadMinus},   {"kp+", key::kKeypadPlus},    {"kp*", key::kKeypadStar},
      {"kpenter", key::kKeypadEnter}, {"kp/", key::kKeypadSlash}, {"lshift", key::kLeftShift},
      {"shift", key::kLeftShift},   {"rshift", key::kRightShift}, {"ctrl", key::kLeftCtrl},
      {"lctrl", key::kLeftCtrl},    {"rctrl", key::kRightCtrl},   {"alt", key::kLeftAlt},
      {"lalt", key::kLeftAlt},      {"ralt", key::kRightAlt},     {"capslock", key::kCapsLock},
      {"numlock", key::kNumLock},   {"scrolllock", key::kScrollLock}, {"break", key::kBreak},
  };
  // clang-format on
  std::string n = lower(name);
  for (const Named& entry : kNames) {
    if (n == entry.name) return entry.key;
  }
  // Requiring a digit after the f lets the plain letter "f" reach the single-character case below.
  // "f12" gives scan 58, while "f13" falls through to nullopt.
  if (n.size() >= 2 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
    int number = std::stoi(n.substr(1));
    if (n.size() <= 3 && number >= 1 && number <= 12) return key::function_key(number);
  }
  if (n.size() == 1) {
    // Only the key survives, not the Shift state: "!" names the same key as "1", and "A" was
    // already lowered to "a".
    if (auto chord = chord_for_char(n[0])) return chord->key;
  }
  return std::nullopt;
}

// Code 65 gives 38, 4D CD, 4C CC, B8: Alt down, keypad 6, keypad 5, Alt up. There are no leading
// zeros, so 7 is a single digit.
std::vector<uint8_t> alt_keypad_bytes(uint8_t code) {
  std::vector<uint8_t> bytes = make_bytes(key::kLeftAlt);
  std::string digits = std::to_string(code);
  for (char d : digits) {
    PcKey k = key::keypad_digit(d - '0');
    auto m = make_bytes(k);
    auto b = break_bytes(k);
    bytes.insert(bytes.end(), m.begin(), m.end());
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  // Alt has to be released last, since the BIOS collects the digits while it is held and delivers
  // the character on its release.
  auto up = break_bytes(key::kLeftAlt);
  bytes.insert(bytes.end(), up.begin(), up.end());
  return bytes;
}

}  // namespace pc
