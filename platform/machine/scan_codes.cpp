/*
 * Turns keys, chords and characters into the byte sequences a keyboard sends as keys go down and
 * up. A character is first looked up as a chord, a chord is laid out as an ordered list of keys,
 * and that list becomes make bytes followed by break bytes. Alt+keypad entry builds its sequence
 * directly from single keys.
 */
#include "platform/machine/scan_codes.h"

#include <string>

namespace pc {

namespace key {
PcKey keypad_digit(int digit) {
  constexpr std::array<PcKey, 10> keys = {kKeypad0, kKeypad1, kKeypad2, kKeypad3, kKeypad4,
                                          kKeypad5, kKeypad6, kKeypad7, kKeypad8, kKeypad9};
  // 12 gives keypad 2. The digit must not be negative, since its remainder would index outside the
  // table.
  return keys[static_cast<size_t>(digit % 10)];
}
}  // namespace key

std::vector<uint8_t> make_bytes(PcKey k) {
  KeyBytes b = make_code(k);
  return {b.begin(), b.end()};
}

std::vector<uint8_t> break_bytes(PcKey k) {
  KeyBytes b = break_code(k);
  return {b.begin(), b.end()};
}

// Modifiers come before the main key, and chord_bytes relies on this order to have them down when
// that key is pressed.
ChordKeys chord_keys(const Chord& chord) {
  ChordKeys out;
  auto add = [&](PcKey k) { out.keys[out.size++] = k; };
  if (chord.mods.ctrl) add(key::kLeftCtrl);
  if (chord.mods.alt) add(key::kLeftAlt);
  if (chord.mods.shift) add(key::kLeftShift);
  add(chord.key);
  return out;
}

std::vector<uint8_t> chord_bytes(const Chord& chord) {
  // Ctrl-Break is its own sequence on the enhanced keyboard: E0 46 E0 C6 under Ctrl.
  ChordKeys keys = chord_keys(chord);
  std::vector<uint8_t> bytes;
  for (uint8_t i = 0; i < keys.size; ++i) {
    KeyBytes b = make_code(keys.keys[i]);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  // Keys go up in the reverse order, so the modifiers are still held when the main key is
  // released: Ctrl, Shift, A down, then A, Shift, Ctrl up. The test comes before the decrement
  // takes effect, which lets an unsigned index stop after 0.
  for (uint8_t i = keys.size; i-- > 0;) {
    KeyBytes b = break_code(keys.keys[i]);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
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
}  // namespace

std::optional<Chord> chord_for_char(char ch) {
  // Space has no row in the table, as it types the same character with or without shift.
  if (ch == ' ') return Chord{key::kSpace, {}};
  for (const TypingRow& row : kTyping) {
    // 'a' and 'A' both find scan code 1E, the second with a modifier added. Characters without a
    // key of their own, such as control codes and accented letters, end in nullopt.
    if (row.plain == ch) return Chord{PcKey{row.scan}, {}};
    if (row.shifted == ch) return Chord{PcKey{row.scan}, Modifiers{true, false, false}};
  }
  return std::nullopt;
}

// Alt stays down across all the digits, because the BIOS gathers them into one code and delivers
// it when Alt is released. Code 65 gives Alt down, 6 down and up, 5 down and up, Alt up; there are
// no leading zeros, and code 0 types a single 0.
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
  auto up = break_bytes(key::kLeftAlt);
  bytes.insert(bytes.end(), up.begin(), up.end());
  return bytes;
}

}  // namespace pc
