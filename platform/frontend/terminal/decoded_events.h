#pragma once
// What the decoder's parts make of the bytes they read: a key or a character.
#include "platform/frontend/terminal/key_decoder.h"

namespace pc {

inline TermEvent key_event(PcKey k, Modifiers mods, KeyAction action, bool reports_release) {
  TermEvent e;
  e.kind = TermEvent::Kind::key;
  e.key = k;
  e.mods = mods;
  e.action = action;
  e.reports_release = reports_release;
  return e;
}

inline TermEvent text_event(char32_t ch) {
  TermEvent e;
  e.kind = TermEvent::Kind::text;
  e.ch = ch;
  return e;
}

// A code point that types a character: beyond ASCII and the C1 controls, and
// not in the private-use area (where kitty numbers its keys).
inline bool is_text_char(int code) {
  return code >= 0xA0 && code <= 0x10FFFF && (code < 0xE000 || code > 0xF8FF);
}

// xterm and kitty send modifiers as 1 + bits: 1 Shift, 2 Alt, 4 Ctrl (8 and
// up, Meta and the like, have no PC key).
inline Modifiers xterm_modifiers(int encoded) {
  int bits = encoded > 0 ? encoded - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

// The parts of a control sequence: the bytes between ESC [ and the
// intermediate, the intermediate (or 0) and the final byte.
CsiSequence parse_csi(std::string_view params, char intermediate, char final_byte);

inline Modifiers operator|(Modifiers a, Modifiers b) {
  return Modifiers{a.shift || b.shift, a.ctrl || b.ctrl, a.alt || b.alt};
}

}  // namespace pc
