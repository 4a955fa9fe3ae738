/*
 * Turns what a terminal sends for a key into the PC key it stands for, by looking it up in
 * constant tables built at compile time. One table is searched by whole byte sequence and one by
 * kitty key number, each with a linear scan; the third, of control codes, is only handed out for
 * callers to walk. Nothing here changes at run time, so the functions can be called in any order,
 * and the spans and pointers they return stay valid for the whole run.
 */
#include "platform/frontend/terminal/key_tables.h"

#include <array>

namespace pc {

namespace {

constexpr Modifiers kNoMods{};
// Positional: the first of the three flags is Shift. Only back-tab (CSI Z) needs it, since that
// sequence carries the modifier without a parameter.
constexpr Modifiers kShift{true, false, false};
// Named because two tables lead to it: CSI 29~ below and kitty's 57363.
constexpr PcKey kApplicationKey{0x5D, true};

// Several sequences may share a key (Up is both CSI A and SS3 A), but each sequence stands here
// once; a second entry with the same bytes would never be found. The numbers before ~ skip 16 and
// 22, so a function key cannot be computed from them: 15 is F5, 17 is F6, 21 is F10 and 23 is F11.
constexpr KeySequence kLegacyKeys[] = {
    // Cursor and editing keys, normal (CSI) and application (SS3) forms.
    {"\x1b[A", key::kUp, kNoMods},
    {"\x1b[B", key::kDown, kNoMods},
    {"\x1b[C", key::kRight, kNoMods},
    {"\x1b[D", key::kLeft, kNoMods},
    {"\x1b[H", key::kHome, kNoMods},
    {"\x1b[F", key::kEnd, kNoMods},
    {"\x1b[E", key::kKeypad5, kNoMods},
    {"\x1b[G", key::kKeypad5, kNoMods},
    {"\x1b[Z", key::kTab, kShift},
    {"\x1bOA", key::kUp, kNoMods},
    {"\x1bOB", key::kDown, kNoMods},
    {"\x1bOC", key::kRight, kNoMods},
    {"\x1bOD", key::kLeft, kNoMods},
    {"\x1bOH", key::kHome, kNoMods},
    {"\x1bOF", key::kEnd, kNoMods},
    {"\x1bOE", key::kKeypad5, kNoMods},
    // F1-F4 as xterm sends them; CSI P/Q/S are their modified forms' finals.
    {"\x1bOP", key::function_key(1), kNoMods},
    {"\x1bOQ", key::function_key(2), kNoMods},
    {"\x1bOR", key::function_key(3), kNoMods},
    {"\x1bOS", key::function_key(4), kNoMods},
    {"\x1b[P", key::function_key(1), kNoMods},
    {"\x1b[Q", key::function_key(2), kNoMods},
    {"\x1b[R", key::function_key(3), kNoMods},
    {"\x1b[S", key::function_key(4), kNoMods},
    // The keypad in application mode.
    {"\x1bOM", key::kKeypadEnter, kNoMods},
    {"\x1bOj", key::kKeypadStar, kNoMods},
    {"\x1bOk", key::kKeypadPlus, kNoMods},
    {"\x1bOm", key::kKeypadMinus, kNoMods},
    {"\x1bOn", key::kKeypadDot, kNoMods},
    {"\x1bOo", key::kKeypadSlash, kNoMods},
    {"\x1bOp", key::kKeypad0, kNoMods},
    {"\x1bOq", key::kKeypad1, kNoMods},
    {"\x1bOr", key::kKeypad2, kNoMods},
    {"\x1bOs", key::kKeypad3, kNoMods},
    {"\x1bOt", key::kKeypad4, kNoMods},
    {"\x1bOu", key::kKeypad5, kNoMods},
    {"\x1bOv", key::kKeypad6, kNoMods},
    {"\x1bOw", key::kKeypad7, kNoMods},
    {"\x1bOx", key::kKeypad8, kNoMods},
    {"\x1bOy", key::kKeypad9, kNoMods},
    // VT220 editing and function keys (7 and 8 are rxvt's Home and End).
    {"\x1b[1~", key::kHome, kNoMods},
    {"\x1b[2~", key::kIns, kNoMods},
    {"\x1b[3~", key::kDel, kNoMods},
    {"\x1b[4~", key::kEnd, kNoMods},
    {"\x1b[5~", key::kPgUp, kNoMods},
    {"\x1b[6~", key::kPgDn, kNoMods},
    {"\x1b[7~", key::kHome, kNoMods},
    {"\x1b[8~", key::kEnd, kNoMods},
    {"\x1b[11~", key::function_key(1), kNoMods},
    {"\x1b[12~", key::function_key(2), kNoMods},
    {"\x1b[13~", key::function_key(3), kNoMods},
    {"\x1b[14~", key::function_key(4), kNoMods},
    {"\x1b[15~", key::function_key(5), kNoMods},
    {"\x1b[17~", key::function_key(6), kNoMods},
    {"\x1b[18~", key::function_key(7), kNoMods},
    {"\x1b[19~", key::function_key(8), kNoMods},
    {"\x1b[20~", key::function_key(9), kNoMods},
    {"\x1b[21~", key::function_key(10), kNoMods},
    {"\x1b[23~", key::function_key(11), kNoMods},
    {"\x1b[24~", key::function_key(12), kNoMods},
    // xterm's Menu key, the VT220's Do.
    {"\x1b[29~", kApplicationKey, kNoMods},
    // The Linux console's F1-F5.
    {"\x1b[[A", key::function_key(1), kNoMods},
    {"\x1b[[B", key::function_key(2), kNoMods},
    {"\x1b[[C", key::function_key(3), kNoMods},
    {"\x1b[[D", key::function_key(4), kNoMods},
    {"\x1b[[E", key::function_key(5), kNoMods},
};

// Both of the keypad's faces lead to the same physical key: 57407 (the digit 8) and 57419 (its
// arrow) each give keypad 8. Going from a key back to a number is therefore ambiguous.
constexpr KittyKeyCode kKittyKeys[] = {
    {57358, key::kCapsLock},    {57359, key::kScrollLock},  {57360, key::kNumLock},
    {57361, PcKey{0x37, true}}, {57363, kApplicationKey},   {57399, key::kKeypad0},
    {57400, key::kKeypad1},     {57401, key::kKeypad2},     {57402, key::kKeypad3},
    {57403, key::kKeypad4},     {57404, key::kKeypad5},     {57405, key::kKeypad6},
    {57406, key::kKeypad7},     {57407, key::kKeypad8},     {57408, key::kKeypad9},
    {57409, key::kKeypadDot},   {57410, key::kKeypadSlash}, {57411, key::kKeypadStar},
    {57412, key::kKeypadMinus}, {57413, key::kKeypadPlus},  {57414, key::kKeypadEnter},
    {57417, key::kKeypad4},     {57418, key::kKeypad6},     {57419, key::kKeypad8},
    {57420, key::kKeypad2},     {57421, key::kKeypad9},     {57422, key::kKeypad3},
    {57423, key::kKeypad7},     {57424, key::kKeypad1},     {57425, key::kKeypad0},
    {57426, key::kKeypadDot},   {57427, key::kKeypad5},     {57441, key::kLeftShift},
    {57442, key::kLeftCtrl},    {57443, key::kLeftAlt},     {57444, PcKey{0x5B, true}},
    {57447, key::kRightShift},  {57448, key::kRightCtrl},   {57449, key::kRightAlt},
    {57450, PcKey{0x5C, true}}, {57453, key::kRightAlt},
};

constexpr ControlCodeKey kControlKeys[] = {
    {27, key::kEsc}, {13, key::kEnter}, {9, key::kTab}, {8, key::kBackspace}, {127, key::kBackspace},
};

}  // namespace

std::span<const KeySequence> legacy_key_table() { return kLegacyKeys; }

// Matches whole sequences only. An unfinished one such as ESC [ 1 gives null just as an unknown
// one does, and so does one with parameters such as ESC [ 1;2A. The result points into the table,
// so the caller must not free it.
const KeySequence* find_legacy_sequence(std::string_view bytes) {
  for (const KeySequence& s : kLegacyKeys) {
    if (s.bytes == bytes) return &s;
  }
  return nullptr;
}

std::span<const KittyKeyCode> kitty_key_table() { return kKittyKeys; }

// An empty result does not mean that the code is a character: 57362 lies in the functional range
// but has no entry. Callers tell the two apart with kKittyFirstFunctionalCode.
std::optional<PcKey> kitty_functional_key(int code) {
  for (const KittyKeyCode& e : kKittyKeys) {
    if (e.code == code) return e.key;
  }
  return std::nullopt;
}

// Codes are unique here but keys are not: 8 and 127 both give Backspace.
std::span<const ControlCodeKey> control_code_table() { return kControlKeys; }

}  // namespace pc
