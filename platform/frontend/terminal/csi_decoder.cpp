// The control sequences (ESC [ ...) the terminal sends, one protocol at a
// time: its replies to the start-up questions, win32-input-mode, the kitty
// keyboard protocol, modifyOtherKeys, bracketed paste's start, cursor reports,
// and the legacy keys of xterm, the VT220 and the Linux console.
#include <optional>
#include <string>
#include <utility>

#include "platform/frontend/terminal/decoded_events.h"

namespace pc {

namespace {

constexpr Modifiers kNoMods{};
constexpr int kPasteStart = 200;      // CSI 200~; its end, CSI 201~, is found by the paste itself
constexpr int kModifyOtherKeys = 27;  // CSI 27;mods;code~
constexpr int kCellPixelsReport = 6;  // CSI 6;h;w t
constexpr int kTextAreaReport = 4;    // CSI 4;h;w t
constexpr int kWin32MaxRepeat = 32;   // a held key's repeats, as a keyboard's rate gives them

KeyAction kitty_action(int event_type) {
  if (event_type == 2) return KeyAction::repeat;
  if (event_type == 3) return KeyAction::release;
  return KeyAction::press;
}

// A key numbered by its character (kitty, CSI u, modifyOtherKeys): the PC key
// and any Shift the character itself implies.
std::optional<std::pair<PcKey, Modifiers>> key_for_code(int code) {
  for (const ControlCodeKey& c : control_code_table()) {
    if (c.code == code) return std::pair{c.key, kNoMods};
  }
  if (code >= 32 && code < 127) {
    if (auto chord = chord_for_char(static_cast<char>(code))) return std::pair{chord->key, chord->mods};
    return std::nullopt;
  }
  if (auto k = kitty_functional_key(code)) return std::pair{*k, kNoMods};
  return std::nullopt;
}

bool is_printable(int code) { return (code >= 0x20 && code < 0x7F) || is_text_char(code); }

// Whether the PC key `k` types the character `text` (with or without Shift).
bool types_same(int text, const std::optional<std::pair<PcKey, Modifiers>>& k) {
  if (!k || text < 0x20 || text >= 0x7F) return false;
  auto chord = chord_for_char(static_cast<char>(text));
  return chord && chord->key == k->first;
}

}  // namespace

int CsiSequence::number(size_t i, size_t sub, int fallback) const {
  if (i >= fields.size() || sub >= fields[i].size() || fields[i][sub] < 0) return fallback;
  return fields[i][sub];
}

CsiSequence parse_csi(std::string_view params, char intermediate, char final_byte) {
  CsiSequence csi;
  csi.intermediate = intermediate;
  csi.final_byte = final_byte;
  if (!params.empty() && params[0] >= 0x3C) {
    csi.prefix = params[0];
    params.remove_prefix(1);
  }
  csi.fields.assign(1, std::vector<int>(1, -1));
  for (char c : params) {
    if (c == ';') {
      csi.fields.emplace_back(1, -1);
    } else if (c == ':') {
      csi.fields.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = csi.fields.back().back();
      if (v < 0) v = 0;
      // Clamp instead of overflowing on absurdly long numbers.
      if (v < 10'000'000) v = v * 10 + (c - '0');
    }
  }
  return csi;
}

void KeyDecoder::decode_csi(const CsiSequence& csi, std::vector<TermEvent>& out) {
  if (csi.prefix == '?') {
    terminal_reply(csi, out);
    return;
  }
  if (csi.prefix != 0 || csi.intermediate != 0) return;  // mouse reports and the like
  switch (csi.final_byte) {
    case 't': window_report(csi, out); return;
    case '_': win32_key(csi, out); return;
    case 'u': kitty_key(csi, out); return;
    case '~': tilde_key(csi, out); return;
    case 'R':
      if (cursor_report(csi, out)) return;
      break;
    default: break;
  }
  legacy_key(csi, std::string{'\x1b', '[', csi.final_byte}, out);
}

// CSI ? flags u (the kitty keyboard protocol is there), CSI ? ... c (DA1, the
// last answer), CSI ? mode ; setting $ y (DECRQM).
void KeyDecoder::terminal_reply(const CsiSequence& csi, std::vector<TermEvent>& out) {
  TermEvent e;
  if (csi.final_byte == 'u' && csi.intermediate == 0) {
    e.kind = TermEvent::Kind::kitty_flags;
    e.value = csi.number(0, 0, 0);
  } else if (csi.final_byte == 'c' && csi.intermediate == 0) {
    e.kind = TermEvent::Kind::device_attributes;
    for (size_t i = 1; i < csi.fields.size(); ++i)
      if (csi.fields[i][0] >= 0) e.attributes.push_back(csi.fields[i][0]);
  } else if (csi.final_byte == 'y' && csi.intermediate == '$') {
    e.kind = TermEvent::Kind::mode_report;
    e.value = csi.number(0, 0, 0);
    e.row = csi.number(1, 0, 0);
  } else {
    return;
  }
  out.push_back(e);
}

// CSI what ; height ; width t: the cell (6) or the text area (4) in pixels.
void KeyDecoder::window_report(const CsiSequence& csi, std::vector<TermEvent>& out) {
  if (csi.fields.size() != 3) return;
  int what = csi.number(0, 0, 0);
  if (what != kCellPixelsReport && what != kTextAreaReport) return;
  TermEvent e;
  e.kind = TermEvent::Kind::window_report;
  e.value = what;
  e.row = csi.number(1, 0, 0);
  e.col = csi.number(2, 0, 0);
  out.push_back(e);
}

// CSI row ; column R, only while one was asked for: otherwise it is a
// modified F3 (CSI 1;2R is Shift+F3).
bool KeyDecoder::cursor_report(const CsiSequence& csi, std::vector<TermEvent>& out) {
  if (expected_reports_ <= 0 || csi.fields.size() != 2) return false;
  --expected_reports_;
  TermEvent e;
  e.kind = TermEvent::Kind::cursor_report;
  e.row = csi.number(0, 0, 1);
  e.col = csi.number(1, 0, 1);
  out.push_back(e);
  return true;
}

// win32-input-mode: CSI Vk ; Sc ; Uc ; Kd ; Cs ; Rc _ with the key's real scan
// code, its character, down or up, the control key state and the repeats.
void KeyDecoder::win32_key(const CsiSequence& csi, std::vector<TermEvent>& out) {
  namespace w = win32_state;
  int scan = csi.number(1, 0, 0);
  int uc = csi.number(2, 0, 0);
  bool down = csi.number(3, 0, 0) != 0;
  int state = csi.number(4, 0, 0);
  int repeat = csi.number(5, 0, 1);
  if (scan > 0x7F) return;
  Modifiers mods{(state & w::kShift) != 0, (state & (w::kLeftCtrl | w::kRightCtrl)) != 0,
                 (state & (w::kLeftAlt | w::kRightAlt)) != 0};
  // A character the host's layout typed that this key would not type on the
  // PC's US keyboard goes as text: AltGr (Ctrl and Alt together) counts as typing.
  bool typing = mods.ctrl == mods.alt;
  auto k = key_for_code(uc);
  bool same_key = k && k->first.scan == scan;
  if (scan == 0 || (typing && is_printable(uc) && !same_key)) {
    if (down && is_printable(uc)) out.push_back(text_event(static_cast<char32_t>(uc)));
    return;
  }
  TermEvent e = key_event(PcKey{static_cast<uint8_t>(scan), (state & w::kEnhancedKey) != 0}, mods,
                          down ? KeyAction::press : KeyAction::release, true);
  e.locks_known = true;
  e.num_lock = (state & w::kNumLock) != 0;
  e.caps_lock = (state & w::kCapsLock) != 0;
  e.repeat = static_cast<uint16_t>(repeat < 1 ? 1 : repeat > kWin32MaxRepeat ? kWin32MaxRepeat : repeat);
  out.push_back(e);
}

// A key with its modifiers in field 1 (1 + bits), and where the kitty
// protocol's event types are on, the event type after a colon and the lock
// states in the modifiers (64 Caps Lock, 128 Num Lock).
TermEvent KeyDecoder::reported_key(PcKey k, Modifiers mods, const CsiSequence& csi) const {
  int encoded = csi.number(1, 0, 1);
  TermEvent e =
      key_event(k, mods | xterm_modifiers(encoded), kitty_action(csi.number(1, 1, 1)), kitty_events_);
  if (kitty_events_) {
    int lock_bits = encoded - 1;
    e.locks_known = true;
    e.caps_lock = (lock_bits & 64) != 0;
    e.num_lock = (lock_bits & 128) != 0;
  }
  return e;
}

// The kitty keyboard protocol's CSI code:shifted:base ; mods:event ; text u,
// and xterm's CSI code ; mods u (formatOtherKeys).
void KeyDecoder::kitty_key(const CsiSequence& csi, std::vector<TermEvent>& out) {
  int code = csi.number(0, 0, -1);
  int base = csi.number(0, 2, -1);
  int text = csi.number(2, 0, -1);
  Modifiers mods = xterm_modifiers(csi.number(1, 0, 1));
  bool typing = kitty_action(csi.number(1, 1, 1)) != KeyAction::release && !mods.ctrl && !mods.alt;
  auto k = key_for_code(code);
  // What the host's layout typed wins over the key's place whenever the PC's
  // US keyboard would type something else with that key.
  if (typing && text > 0 && !types_same(text, k)) {
    if (is_printable(text)) out.push_back(text_event(static_cast<char32_t>(text)));
    return;
  }
  if (!k && base > 0 && base < 127) k = key_for_code(base);  // its place on a US keyboard
  if (!k) {
    if (typing && is_text_char(code)) out.push_back(text_event(static_cast<char32_t>(code)));
    return;
  }
  out.push_back(reported_key(k->first, k->second, csi));
}

// CSI number ; mods ~: the start of a paste, modifyOtherKeys, a kitty
// functional key given in this form (KP_BEGIN), or a VT220 key.
void KeyDecoder::tilde_key(const CsiSequence& csi, std::vector<TermEvent>& out) {
  int number = csi.number(0, 0, -1);
  if (number == kPasteStart && csi.fields.size() == 1) {
    begin_paste();
  } else if (number == kModifyOtherKeys) {
    modify_other_keys(csi, out);
  } else if (number >= kKittyFirstFunctionalCode) {
    if (auto k = kitty_functional_key(number)) out.push_back(reported_key(*k, kNoMods, csi));
  } else if (number >= 0) {
    legacy_key(csi, "\x1b[" + std::to_string(number) + "~", out);
  }
}

// xterm's modifyOtherKeys: CSI 27 ; mods ; code ~, a press whose release the
// front-end makes up.
void KeyDecoder::modify_other_keys(const CsiSequence& csi, std::vector<TermEvent>& out) {
  if (auto k = key_for_code(csi.number(2, 0, -1)))
    out.push_back(
        key_event(k->first, xterm_modifiers(csi.number(1, 0, 1)) | k->second, KeyAction::press, false));
}

// A legacy key: its unmodified form in the table (`sequence`), the modifiers
// in field 1 (CSI 1;5C is Ctrl+Right, CSI 15;2~ Shift+F5).
void KeyDecoder::legacy_key(const CsiSequence& csi, std::string_view sequence, std::vector<TermEvent>& out) {
  if (const KeySequence* s = find_legacy_sequence(sequence))
    out.push_back(reported_key(s->key, s->mods, csi));
}

}  // namespace pc
