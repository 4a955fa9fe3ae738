#include "platform/frontend/sdl/window_keys.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/frontend/sdl/pc_key_table.h"
#include "platform/machine/cp437.h"

namespace pc {

namespace {

void append(std::vector<uint8_t>& out, KeyBytes bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The six modifier keys, by the bit WindowKeys keeps for each.
struct ModifierKey {
  SDL_Scancode code;
  uint8_t bit;
  PcKey key;
};
constexpr ModifierKey kModifierKeys[] = {
    {SDL_SCANCODE_LCTRL, 4, key::kLeftCtrl},   {SDL_SCANCODE_RCTRL, 8, key::kRightCtrl},
    {SDL_SCANCODE_LALT, 16, key::kLeftAlt},    {SDL_SCANCODE_RALT, 32, key::kRightAlt},
    {SDL_SCANCODE_LSHIFT, 1, key::kLeftShift}, {SDL_SCANCODE_RSHIFT, 2, key::kRightShift},
};
const ModifierKey* modifier_key(SDL_Scancode code) {
  for (const ModifierKey& m : kModifierKeys)
    if (m.code == code) return &m;
  return nullptr;
}

// Pause sends its whole sequence at the press and nothing at the release; under
// Ctrl the key is Break, which sends make and break at once as well.
constexpr uint8_t kPauseBytes[] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
constexpr uint8_t kBreakBytes[] = {0xE0, 0x46, 0xE0, 0xC6};
constexpr uint8_t kSysReq = 0x54;  // Print Screen under Alt

bool is_letter_key(PcKey k) {
  if (k.extended) return false;
  for (char c = 'a'; c <= 'z'; ++c)
    if (chord_for_char(c)->key == k) return true;
  return false;
}

// The keypad's keys give the same codes with Num Lock on or off (the BIOS
// tells digits from cursor keys), and their text is never the layout's.
bool is_keypad_key(PcKey k) {
  if (k == key::kKeypadSlash || k == key::kKeypadEnter) return true;
  return !k.extended &&
         (k.scan == scan::kKeypadStar || (k.scan >= scan::kKeypad7 && k.scan <= scan::kKeypadDot));
}
bool num_lock_matters(PcKey k) {
  return !k.extended && k.scan >= scan::kKeypad7 && k.scan <= scan::kKeypadDot &&
         k.scan != scan::kKeypadMinus && k.scan != scan::kKeypadPlus;
}

// Whether `text` is the one character the US keyboard types with `k` under
// the host's Shift and Caps Lock.
bool is_us_text(PcKey k, uint16_t host_mods, const char* text) {
  if (text[0] == '\0' || text[1] != '\0') return false;
  char c = text[0];
  std::optional<Chord> chord = chord_for_char(c);
  if (!chord || chord->key != k) return false;
  if (c == ' ') return true;  // Shift+Space types a space too
  bool shift = (host_mods & KMOD_SHIFT) != 0;
  bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (letter && (host_mods & KMOD_CAPS)) shift = !shift;
  return chord->mods.shift == shift;
}

// The next character of UTF-8 text, or U+FFFD for a byte that begins none.
char32_t next_char(const char*& p) {
  auto lead = static_cast<unsigned char>(*p++);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0) return U'\uFFFD';
  char32_t ch = lead & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    auto b = static_cast<unsigned char>(*p);
    if ((b & 0xC0) != 0x80) return U'\uFFFD';
    ch = (ch << 6) | (b & 0x3F);
    ++p;
  }
  return ch;
}

}  // namespace

WindowKeys::Action WindowKeys::key_down(SDL_Scancode code, bool repeat, uint16_t host_mods, const char* text,
                                        std::vector<uint8_t>& out) {
  if (code == SDL_SCANCODE_PAUSE) {
    if (repeat) return Action::none;  // the PC's Pause does not repeat
    sync_mods(host_mods_, out);
    if (pc_mods_ & (kLCtrl | kRCtrl))
      out.insert(out.end(), std::begin(kBreakBytes), std::end(kBreakBytes));
    else
      out.insert(out.end(), std::begin(kPauseBytes), std::end(kPauseBytes));
    return Action::none;
  }
  if (code == SDL_SCANCODE_PRINTSCREEN || code == SDL_SCANCODE_SYSREQ) {
    sync_mods(host_mods_, out);
    print_screen_down(repeat, out);
    return Action::none;
  }
  if (const ModifierKey* m = modifier_key(code)) {
    // A held modifier repeats its make code, as a PC keyboard's does.
    host_mods_ = static_cast<uint8_t>(host_mods_ | m->bit);
    pc_mods_ = static_cast<uint8_t>(pc_mods_ | m->bit);
    append(out, make_code(m->key));
    return Action::none;
  }
  if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) {
    if (swallowed_[code]) return Action::none;
    if (!repeat && (host_mods_ & (kLAlt | kRAlt))) {
      swallowed_.set(code);
      return Action::toggle_fullscreen;
    }
  }
  std::optional<PcKey> k = pc_key_for_scancode(code);
  bool has_text = text != nullptr && text[0] != '\0';
  if (has_text && !(k && is_keypad_key(*k)) && !(k && is_us_text(*k, host_mods, text))) {
    // Another layout's character, or a key the PC has not: the character itself.
    swallowed_.set(code);
    type_text(text, out);
    return Action::none;
  }
  if (swallowed_[code] || !k) return Action::none;
  sync_locks(*k, host_mods, out);
  sync_mods(host_mods_, out);
  if (!repeat && *k == key::kCapsLock) pc_caps_ = !pc_caps_;
  if (!repeat && *k == key::kNumLock) pc_num_ = !pc_num_;
  press(*k, out);
  return Action::none;
}

void WindowKeys::key_up(SDL_Scancode code, std::vector<uint8_t>& out) {
  if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return;
  if (swallowed_[code]) {
    swallowed_.reset(code);
    return;
  }
  if (code == SDL_SCANCODE_PAUSE) return;
  if (code == SDL_SCANCODE_PRINTSCREEN || code == SDL_SCANCODE_SYSREQ) {
    print_screen_up(out);
    return;
  }
  if (const ModifierKey* m = modifier_key(code)) {
    host_mods_ = static_cast<uint8_t>(host_mods_ & ~m->bit);
    if (pc_mods_ & m->bit) append(out, break_code(m->key));
    pc_mods_ = static_cast<uint8_t>(pc_mods_ & ~m->bit);
    return;
  }
  if (std::optional<PcKey> k = pc_key_for_scancode(code)) release(*k, out);
}

void WindowKeys::text(const char* utf8, std::vector<uint8_t>& out) {
  if (utf8 != nullptr && utf8[0] != '\0') type_text(utf8, out);
}

void WindowKeys::focus_lost(std::vector<uint8_t>& out) {
  while (!down_.empty()) release(down_.back(), out);
  print_screen_up(out);
  sync_mods(0, out);
  host_mods_ = 0;
  swallowed_.reset();
}

void WindowKeys::press(PcKey k, std::vector<uint8_t>& out) {
  append(out, make_code(k));
  if (std::find(down_.begin(), down_.end(), k) == down_.end()) down_.push_back(k);
}

void WindowKeys::release(PcKey k, std::vector<uint8_t>& out) {
  auto held = std::find(down_.begin(), down_.end(), k);
  if (held == down_.end()) return;  // never pressed here (held before the window had the keyboard)
  down_.erase(held);
  append(out, break_code(k));
}

void WindowKeys::sync_mods(uint8_t wanted, std::vector<uint8_t>& out) {
  // Presses in the order of the table (Ctrl, Alt, Shift), releases the other way.
  for (const ModifierKey& m : kModifierKeys) {
    if ((wanted & m.bit) && !(pc_mods_ & m.bit)) append(out, make_code(m.key));
  }
  for (auto m = std::rbegin(kModifierKeys); m != std::rend(kModifierKeys); ++m) {
    if (!(wanted & m->bit) && (pc_mods_ & m->bit)) append(out, break_code(m->key));
  }
  pc_mods_ = wanted;
}

void WindowKeys::sync_locks(PcKey k, uint16_t host_mods, std::vector<uint8_t>& out) {
  auto toggle = [&](PcKey lock, bool& state) {
    append(out, make_code(lock));
    append(out, break_code(lock));
    state = !state;
  };
  bool host_caps = (host_mods & KMOD_CAPS) != 0;
  bool host_num = (host_mods & KMOD_NUM) != 0;
  if (is_letter_key(k) && host_caps != pc_caps_) toggle(key::kCapsLock, pc_caps_);
  if (num_lock_matters(k) && host_num != pc_num_) toggle(key::kNumLock, pc_num_);
}

void WindowKeys::type_text(const char* utf8, std::vector<uint8_t>& out) {
  // Held modifiers would change the character; the next key that wants them
  // presses them again.
  sync_mods(0, out);
  for (const char* p = utf8; *p != '\0';) {
    char32_t ch = next_char(p);
    if (ch >= 0x20 && ch < 0x7F) {
      std::optional<Chord> chord = chord_for_char(static_cast<char>(ch));
      if (!chord) continue;
      bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
      if (letter && pc_caps_) chord->mods.shift = !chord->mods.shift;
      append(out, chord_bytes(*chord));
      continue;
    }
    // What the US keyboard has no key for: Alt and the code on the keypad; a
    // character code page 437 has not is dropped.
    if (auto code = cp437_from_unicode(ch); code && *code != 0) append(out, alt_keypad_bytes(*code));
  }
}

void WindowKeys::print_screen_down(bool repeat, std::vector<uint8_t>& out) {
  if (repeat && print_screen_ != PrintScreen::up) {
    // The keyboard repeats the key's own code, not the Shift it put around it.
    if (print_screen_ == PrintScreen::sys_req)
      out.push_back(kSysReq);
    else
      append(out, make_code(PcKey{scan::kKeypadStar, true}));
    return;
  }
  if (print_screen_ != PrintScreen::up) return;
  if (pc_mods_ & (kLAlt | kRAlt)) {
    print_screen_ = PrintScreen::sys_req;
    out.push_back(kSysReq);
  } else if (pc_mods_ & (kLShift | kRShift | kLCtrl | kRCtrl)) {
    print_screen_ = PrintScreen::alone;
    append(out, make_code(PcKey{scan::kKeypadStar, true}));
  } else {
    // Alone, the key says it is the shifted keypad star: E0 2A E0 37.
    print_screen_ = PrintScreen::with_shift;
    append(out, make_code(PcKey{scan::kLeftShift, true}));
    append(out, make_code(PcKey{scan::kKeypadStar, true}));
  }
}

void WindowKeys::print_screen_up(std::vector<uint8_t>& out) {
  switch (print_screen_) {
    case PrintScreen::up: return;
    case PrintScreen::sys_req: out.push_back(kSysReq | scan::kRelease); break;
    case PrintScreen::alone: append(out, break_code(PcKey{scan::kKeypadStar, true})); break;
    case PrintScreen::with_shift:
      append(out, break_code(PcKey{scan::kKeypadStar, true}));
      append(out, break_code(PcKey{scan::kLeftShift, true}));
      break;
  }
  print_screen_ = PrintScreen::up;
}

}  // namespace pc
