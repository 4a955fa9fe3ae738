#include "platform/frontend/terminal/key_mapper.h"

#include "platform/machine/cp437.h"

namespace pc {

namespace {

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

void KeyMapper::map(const TermEvent& e, std::vector<uint8_t>& out) {
  if (e.kind == TermEvent::Kind::text) {
    map_text(e.ch, out);
    return;
  }
  if (e.kind != TermEvent::Kind::key) return;

  if (!e.reports_release) {
    if (is_break(e)) {
      out.insert(out.end(), std::begin(kCtrlBreakBytes), std::end(kCtrlBreakBytes));
      return;
    }
    append(out, chord_bytes(Chord{e.key, e.mods}));
    return;
  }

  struct ModifierKey {
    PcKey key;
    Held bit;
  };
  static constexpr ModifierKey kModifierKeys[] = {
      {key::kLeftShift, kLShift}, {key::kRightShift, kRShift}, {key::kLeftCtrl, kLCtrl},
      {key::kRightCtrl, kRCtrl},  {key::kLeftAlt, kLAlt},      {key::kRightAlt, kRAlt},
  };
  for (const ModifierKey& m : kModifierKeys) {
    if (e.key != m.key) continue;
    if (e.action == KeyAction::release) {
      held_ = static_cast<uint8_t>(held_ & ~m.bit);
      append(out, break_bytes(e.key));
    } else {
      held_ = static_cast<uint8_t>(held_ | m.bit);
      append(out, make_bytes(e.key));
    }
    return;
  }

  if (e.key == key::kCapsLock || e.key == key::kNumLock) {
    // The PC toggles its lock on the first make of the key, not on repeats.
    if (e.action == KeyAction::press) {
      if (e.key == key::kCapsLock)
        pc_caps_ = !pc_caps_;
      else
        pc_num_ = !pc_num_;
    }
    append(out, e.action == KeyAction::release ? break_bytes(e.key) : make_bytes(e.key));
    return;
  }

  if (e.action == KeyAction::release) {
    if (e.key == kKeyC && break_down_) {
      break_down_ = false;
      return;
    }
    append(out, break_bytes(e.key));
    return;
  }
  sync_locks(e, out);
  sync_modifiers(e.mods, out);
  if (is_break(e)) {
    // Ctrl is already down on the PC side: only the Break key's own bytes.
    for (int i = 1; i < 5; ++i) out.push_back(kCtrlBreakBytes[i]);
    break_down_ = true;
    return;
  }
  for (uint16_t i = 0; i < e.repeat; ++i) append(out, make_bytes(e.key));
}

void KeyMapper::sync_modifiers(Modifiers wanted, std::vector<uint8_t>& out) {
  sync_one(wanted.shift, kLShift, kRShift, key::kLeftShift, key::kRightShift, out);
  sync_one(wanted.ctrl, kLCtrl, kRCtrl, key::kLeftCtrl, key::kRightCtrl, out);
  sync_one(wanted.alt, kLAlt, kRAlt, key::kLeftAlt, key::kRightAlt, out);
}

void KeyMapper::sync_one(bool wanted, Held left, Held right, PcKey left_key, PcKey right_key,
                         std::vector<uint8_t>& out) {
  bool down = (held_ & (left | right)) != 0;
  if (wanted && !down) {
    held_ = static_cast<uint8_t>(held_ | left);
    append(out, make_bytes(left_key));
  } else if (!wanted && down) {
    if (held_ & left) append(out, break_bytes(left_key));
    if (held_ & right) append(out, break_bytes(right_key));
    held_ = static_cast<uint8_t>(held_ & ~(left | right));
  }
}

void KeyMapper::sync_locks(const TermEvent& e, std::vector<uint8_t>& out) {
  if (!e.locks_known) return;
  if (e.caps_lock != pc_caps_) {
    append(out, make_bytes(key::kCapsLock));
    append(out, break_bytes(key::kCapsLock));
    pc_caps_ = e.caps_lock;
  }
  if (e.num_lock != pc_num_) {
    append(out, make_bytes(key::kNumLock));
    append(out, break_bytes(key::kNumLock));
    pc_num_ = e.num_lock;
  }
}

void KeyMapper::map_text(char32_t ch, std::vector<uint8_t>& out) {
  // A character is typed as a whole stroke of its own; modifiers the terminal
  // reported as held would change it, so they are let go first (the next key
  // that wants them presses them again).
  sync_modifiers(Modifiers{}, out);
  if (ch == U'\r' || ch == U'\t') {
    append(out, chord_bytes(Chord{ch == U'\r' ? key::kEnter : key::kTab, Modifiers{}}));
    return;
  }
  if (ch >= 0x20 && ch < 0x7F) {
    if (auto chord = chord_for_char(static_cast<char>(ch))) append(out, chord_bytes(*chord));
    return;
  }
  // The PC types what its keyboard lacks by Alt and the code on the keypad.
  if (auto code = cp437_from_unicode(ch); code && *code != 0) append(out, alt_keypad_bytes(*code));
}

}  // namespace pc
