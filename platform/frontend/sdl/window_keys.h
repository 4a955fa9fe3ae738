#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/machine/scan_codes.h"

namespace pc {

// The window's key events as the bytes a PC keyboard sends (set 1): every
// press is the make code of the key at that place, every repeat the make code
// again, every release the break code; the grey keys with their E0 prefix,
// Pause as E1 1D 45 E1 9D C5 (Break under Ctrl), Print Screen as the enhanced
// keyboard sends it, Shift, Ctrl, Alt and the locks alone included.
//
// What the person types follows the host's layout, as in a terminal: a key
// whose text is the character the US keyboard types with it goes to the PC as
// that key; a key that types another character (another layout, a dead key's
// result) types that character instead, on the keys the PC types it with, by
// Alt and its code page 437 number on the keypad when the US keyboard has no
// key for it; so does text that comes with no key (an input method).
//
// Invariant: the modifiers the PC was told are down (pc_mods_) follow those
// the host holds (host_mods_), except while text is typed: text lets them go
// first, and the next key that is not text presses again those still held.
class WindowKeys {
 public:
  enum class Action : uint8_t {
    none,
    toggle_fullscreen,  // Alt+Enter: the window's own key, the PC sees no Enter
  };

  // A key went down or repeats. `host_mods` is SDL's modifier and lock state
  // with the event; `text` what the host typed with the key (the text event
  // right after it), nullptr when none came.
  Action key_down(SDL_Scancode code, bool repeat, uint16_t host_mods, const char* text,
                  std::vector<uint8_t>& out);
  void key_up(SDL_Scancode code, std::vector<uint8_t>& out);
  // Text that came without a key of its own.
  void text(const char* utf8, std::vector<uint8_t>& out);
  // The window lost the keyboard: every key the PC holds down is released, so
  // nothing stays stuck while the person types elsewhere.
  void focus_lost(std::vector<uint8_t>& out);

  // The PC's Caps Lock and Num Lock as its BIOS has them now; call it only when
  // no key bytes are on their way to the PC. In between the mapper counts the
  // toggles it sent itself. Before a letter or a keypad key the PC's lock is
  // brought in line with the host's, so that a host Num Lock left on gives
  // digits on the keypad as on the host.
  void set_pc_locks(bool caps_lock, bool num_lock) {
    pc_caps_ = caps_lock;
    pc_num_ = num_lock;
  }

 private:
  enum Mod : uint8_t { kLShift = 1, kRShift = 2, kLCtrl = 4, kRCtrl = 8, kLAlt = 16, kRAlt = 32 };
  enum class PrintScreen : uint8_t { up, with_shift, alone, sys_req };

  void press(PcKey key, std::vector<uint8_t>& out);
  void release(PcKey key, std::vector<uint8_t>& out);
  void sync_mods(uint8_t wanted, std::vector<uint8_t>& out);
  void sync_locks(PcKey key, uint16_t host_mods, std::vector<uint8_t>& out);
  void type_text(const char* utf8, std::vector<uint8_t>& out);
  void print_screen_down(bool repeat, std::vector<uint8_t>& out);
  void print_screen_up(std::vector<uint8_t>& out);

  uint8_t host_mods_ = 0;
  uint8_t pc_mods_ = 0;
  std::vector<PcKey> down_;                   // other keys the PC holds down, in the order pressed
  std::bitset<SDL_NUM_SCANCODES> swallowed_;  // pressed as text or as the window's key: no release
  PrintScreen print_screen_ = PrintScreen::up;
  bool pc_caps_ = false;
  bool pc_num_ = false;
};

}  // namespace pc
