/*
 * Turns a key name into a key by trying, in order, a table of names, the function keys and a
 * single typed character; the first match wins. The script parser calls it with all that is left
 * of a chord and strips a modifier only when it finds nothing, so an empty result is an ordinary
 * answer there.
 */
#include "platform/input/key_names.h"

#include <cctype>
#include <string>

namespace pc {

namespace {
std::string lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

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
  // The table's names must be in lower case, because n is and the comparison is exact.
  for (const Named& entry : kNames) {
    if (n == entry.name) return entry.key;
  }
  // F1 to F12 exactly: digits only, no leading zero, nothing after them.
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' && n[1] >= '1' && n[1] <= '9') {
    bool digits = n.size() == 2 || std::isdigit(static_cast<unsigned char>(n[2])) != 0;
    // "f12" gives 1 * 10 + 2 = 12 and passes; "f13" gives 13 and falls through to the empty
    // result. A third character that is no digit makes a meaningless number here, which the digits
    // test rejects.
    int number = n.size() == 2 ? n[1] - '0' : (n[1] - '0') * 10 + (n[2] - '0');
    if (digits && number <= 12) return key::function_key(number);
  }
  if (n.size() == 1) {
    // Only the key is returned, without the modifiers of its chord; parse_chord looks up a lone
    // character again to get its Shift.
    if (auto chord = chord_for_char(n[0])) return chord->key;
  }
  return std::nullopt;
}

}  // namespace pc
