/*
 * Finds the PC key at an SDL scancode by a single array read. The readable list of pairs is
 * written in roughly scan code order and is spread at compile time into an array indexed by SDL
 * scancode. The lookup then checks the range, reads one entry and treats a scan code of 0 as "no
 * key here". To add a key, add a pair to the list; nothing else in the code below changes.
 */
#include "platform/frontend/sdl/pc_key_table.h"

#include <array>
#include <utility>

namespace pc {

namespace {

// A key whose make code is the scan byte alone. The grey keys must not be written with this: Right
// Ctrl shares 0x1D with Left Ctrl and differs only by its prefix.
constexpr PcKey plain(uint8_t scan) { return PcKey{scan, false}; }

// clang-format off
constexpr std::pair<SDL_Scancode, PcKey> kKeys[] = {
    {SDL_SCANCODE_ESCAPE, key::kEsc},
    {SDL_SCANCODE_1, plain(0x02)}, {SDL_SCANCODE_2, plain(0x03)}, {SDL_SCANCODE_3, plain(0x04)},
    {SDL_SCANCODE_4, plain(0x05)}, {SDL_SCANCODE_5, plain(0x06)}, {SDL_SCANCODE_6, plain(0x07)},
    {SDL_SCANCODE_7, plain(0x08)}, {SDL_SCANCODE_8, plain(0x09)}, {SDL_SCANCODE_9, plain(0x0A)},
    {SDL_SCANCODE_0, plain(0x0B)}, {SDL_SCANCODE_MINUS, plain(0x0C)}, {SDL_SCANCODE_EQUALS, plain(0x0D)},
    {SDL_SCANCODE_BACKSPACE, key::kBackspace}, {SDL_SCANCODE_TAB, key::kTab},
    {SDL_SCANCODE_Q, plain(0x10)}, {SDL_SCANCODE_W, plain(0x11)}, {SDL_SCANCODE_E, plain(0x12)},
    {SDL_SCANCODE_R, plain(0x13)}, {SDL_SCANCODE_T, plain(0x14)}, {SDL_SCANCODE_Y, plain(0x15)},
    {SDL_SCANCODE_U, plain(0x16)}, {SDL_SCANCODE_I, plain(0x17)}, {SDL_SCANCODE_O, plain(0x18)},
    {SDL_SCANCODE_P, plain(0x19)}, {SDL_SCANCODE_LEFTBRACKET, plain(0x1A)},
    {SDL_SCANCODE_RIGHTBRACKET, plain(0x1B)}, {SDL_SCANCODE_RETURN, key::kEnter},
    {SDL_SCANCODE_LCTRL, key::kLeftCtrl},
    {SDL_SCANCODE_A, plain(0x1E)}, {SDL_SCANCODE_S, plain(0x1F)}, {SDL_SCANCODE_D, plain(0x20)},
    {SDL_SCANCODE_F, plain(0x21)}, {SDL_SCANCODE_G, plain(0x22)}, {SDL_SCANCODE_H, plain(0x23)},
    {SDL_SCANCODE_J, plain(0x24)}, {SDL_SCANCODE_K, plain(0x25)}, {SDL_SCANCODE_L, plain(0x26)},
    {SDL_SCANCODE_SEMICOLON, plain(0x27)}, {SDL_SCANCODE_APOSTROPHE, plain(0x28)},
    {SDL_SCANCODE_GRAVE, plain(0x29)}, {SDL_SCANCODE_LSHIFT, key::kLeftShift},
    // The key left of Enter on the 101-key keyboard and the one beside it on
    // the 102-key keyboard send the same code.
    {SDL_SCANCODE_BACKSLASH, plain(0x2B)}, {SDL_SCANCODE_NONUSHASH, plain(0x2B)},
    {SDL_SCANCODE_Z, plain(0x2C)}, {SDL_SCANCODE_X, plain(0x2D)}, {SDL_SCANCODE_C, plain(0x2E)},
    {SDL_SCANCODE_V, plain(0x2F)}, {SDL_SCANCODE_B, plain(0x30)}, {SDL_SCANCODE_N, plain(0x31)},
    {SDL_SCANCODE_M, plain(0x32)}, {SDL_SCANCODE_COMMA, plain(0x33)}, {SDL_SCANCODE_PERIOD, plain(0x34)},
    {SDL_SCANCODE_SLASH, plain(scan::kSlash)}, {SDL_SCANCODE_RSHIFT, key::kRightShift},
    {SDL_SCANCODE_KP_MULTIPLY, key::kKeypadStar}, {SDL_SCANCODE_LALT, key::kLeftAlt},
    {SDL_SCANCODE_SPACE, key::kSpace}, {SDL_SCANCODE_CAPSLOCK, key::kCapsLock},
    {SDL_SCANCODE_F1, key::function_key(1)}, {SDL_SCANCODE_F2, key::function_key(2)},
    {SDL_SCANCODE_F3, key::function_key(3)}, {SDL_SCANCODE_F4, key::function_key(4)},
    {SDL_SCANCODE_F5, key::function_key(5)}, {SDL_SCANCODE_F6, key::function_key(6)},
    {SDL_SCANCODE_F7, key::function_key(7)}, {SDL_SCANCODE_F8, key::function_key(8)},
    {SDL_SCANCODE_F9, key::function_key(9)}, {SDL_SCANCODE_F10, key::function_key(10)},
    {SDL_SCANCODE_F11, key::function_key(11)}, {SDL_SCANCODE_F12, key::function_key(12)},
    {SDL_SCANCODE_NUMLOCKCLEAR, key::kNumLock}, {SDL_SCANCODE_SCROLLLOCK, key::kScrollLock},
    {SDL_SCANCODE_KP_7, key::kKeypad7}, {SDL_SCANCODE_KP_8, key::kKeypad8},
    {SDL_SCANCODE_KP_9, key::kKeypad9}, {SDL_SCANCODE_KP_MINUS, key::kKeypadMinus},
    {SDL_SCANCODE_KP_4, key::kKeypad4}, {SDL_SCANCODE_KP_5, key::kKeypad5},
    {SDL_SCANCODE_KP_6, key::kKeypad6}, {SDL_SCANCODE_KP_PLUS, key::kKeypadPlus},
    {SDL_SCANCODE_KP_1, key::kKeypad1}, {SDL_SCANCODE_KP_2, key::kKeypad2},
    {SDL_SCANCODE_KP_3, key::kKeypad3}, {SDL_SCANCODE_KP_0, key::kKeypad0},
    {SDL_SCANCODE_KP_PERIOD, key::kKeypadDot},
    {SDL_SCANCODE_NONUSBACKSLASH, plain(0x56)},  // the 102nd key, between Left Shift and Z
    // The grey keys of the enhanced keyboard, with their E0 prefix.
    {SDL_SCANCODE_KP_ENTER, key::kKeypadEnter}, {SDL_SCANCODE_RCTRL, key::kRightCtrl},
    {SDL_SCANCODE_KP_DIVIDE, key::kKeypadSlash}, {SDL_SCANCODE_RALT, key::kRightAlt},
    {SDL_SCANCODE_HOME, key::kHome}, {SDL_SCANCODE_UP, key::kUp}, {SDL_SCANCODE_PAGEUP, key::kPgUp},
    {SDL_SCANCODE_LEFT, key::kLeft}, {SDL_SCANCODE_RIGHT, key::kRight}, {SDL_SCANCODE_END, key::kEnd},
    {SDL_SCANCODE_DOWN, key::kDown}, {SDL_SCANCODE_PAGEDOWN, key::kPgDn},
    {SDL_SCANCODE_INSERT, key::kIns}, {SDL_SCANCODE_DELETE, key::kDel},
};
// clang-format on

constexpr std::array<PcKey, SDL_NUM_SCANCODES> build_table() {
  // The braces matter: places that the list does not name must hold a PcKey with scan 0, because
  // the lookup knows a missing key by that value.
  std::array<PcKey, SDL_NUM_SCANCODES> table{};
  // A scancode listed twice would silently keep its later key. Two scancodes may share one key, as
  // the two places that give 0x2B do. An index past the array would stop the build, since this
  // runs at compile time.
  for (const auto& [code, key] : kKeys) table[code] = key;
  return table;
}
// Being a constant, the table is ready before any code runs, so the lookup may be called even
// while other globals are being initialised.
constexpr std::array<PcKey, SDL_NUM_SCANCODES> kTable = build_table();

}  // namespace

std::optional<PcKey> pc_key_for_scancode(SDL_Scancode code) {
  // The bounds come before the read because the enum can carry a number outside the array.
  if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return std::nullopt;
  PcKey k = kTable[code];
  // SDL_SCANCODE_LGUI or SDL_SCANCODE_PAUSE passes the range check but has no pair in the list, so
  // it is turned away here.
  if (k.scan == 0) return std::nullopt;
  return k;
}

}  // namespace pc
