#pragma once
#include <cstdint>
#include <vector>

#include "platform/frontend/terminal/key_decoder.h"

namespace pc {

// What Ctrl-C sends: the terminal's interrupt key is the PC's Ctrl-Break.
inline constexpr uint8_t kCtrlBreakBytes[] = {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D};
inline constexpr PcKey kKeyC{0x2E};

// Turns the terminal's key events into the make and break bytes a PC keyboard
// sends. Where the terminal reports releases and the modifier keys themselves
// (kitty, win32-input-mode) the bytes follow the real keys one for one; elsewhere
// each key becomes a whole stroke, its modifiers pressed around it.
//
// Invariant: the modifier keys the PC was told are down are exactly those in
// held_; a key event whose modifier state disagrees (a Shift pressed before the
// program started, a release the terminal swallowed) first brings the PC in line.
class KeyMapper {
 public:
  void map(const TermEvent& event, std::vector<uint8_t>& out);

  // The event is a Ctrl-C, which map() turns into a Ctrl-Break.
  static bool is_break(const TermEvent& event) {
    return event.kind == TermEvent::Kind::key && event.key == kKeyC && event.mods.ctrl &&
           event.action != KeyAction::release;
  }

  // The PC's Caps Lock and Num Lock as its BIOS has them now. Call it only when
  // no key bytes are on their way to the PC; in between, the mapper keeps
  // track of the toggles it sent itself.
  void set_pc_locks(bool caps_lock, bool num_lock) {
    pc_caps_ = caps_lock;
    pc_num_ = num_lock;
  }

 private:
  enum Held : uint8_t { kLShift = 1, kRShift = 2, kLCtrl = 4, kRCtrl = 8, kLAlt = 16, kRAlt = 32 };
  void sync_modifiers(Modifiers wanted, std::vector<uint8_t>& out);
  void sync_one(bool wanted, Held left, Held right, PcKey left_key, PcKey right_key,
                std::vector<uint8_t>& out);
  void map_text(char32_t ch, std::vector<uint8_t>& out);
  void sync_locks(const TermEvent& e, std::vector<uint8_t>& out);

  uint8_t held_ = 0;
  bool break_down_ = false;  // the C of a Ctrl-C went out as Ctrl-Break
  // Where the terminal reports its lock states, the PC's follow them, so that
  // a host Num Lock left on gives digits on the keypad.
  bool pc_caps_ = false;
  bool pc_num_ = false;
};

}  // namespace pc
