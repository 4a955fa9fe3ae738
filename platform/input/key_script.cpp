#include "platform/input/key_script.h"

#include <cctype>
#include <charconv>

#include "platform/input/key_names.h"
#include "platform/machine/scan_codes.h"

namespace pc {

namespace {

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool starts_with_ci(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

std::optional<unsigned> parse_number(std::string_view text, int base) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "Ctrl-Alt-Del" -> modifiers and the key; tries the whole remainder as a key name
// first, so names containing '-' (KP-) work with and without modifiers.
std::optional<Chord> parse_chord(std::string_view name) {
  Modifiers mods;
  for (;;) {
    if (auto k = key_by_name(name)) {
      // A lone shifted character such as '!' names its key with Shift.
      if (name.size() == 1) {
        if (auto c = chord_for_char(name[0])) {
          if (std::isupper(static_cast<unsigned char>(name[0])) == 0) mods.shift |= c->mods.shift;
        }
      }
      return Chord{*k, mods};
    }
    size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash + 1 >= name.size()) return std::nullopt;
    std::string_view mod = name.substr(0, dash);
    if (iequals(mod, "shift"))
      mods.shift = true;
    else if (iequals(mod, "ctrl"))
      mods.ctrl = true;
    else if (iequals(mod, "alt"))
      mods.alt = true;
    else
      return std::nullopt;
    name = name.substr(dash + 1);
  }
}

// A key is struck as a person strikes it: the press (modifiers, then the key) is
// one item and the release another, so the program has looked for input in
// between, as it would while a finger rests on the key.
void add_stroke(std::vector<ScriptItem>& items, const Chord& chord, size_t position) {
  std::vector<uint8_t> bytes = chord_bytes(chord);
  size_t press_size = 0;
  if (chord.mods.ctrl) press_size += make_bytes(key::kLeftCtrl).size();
  if (chord.mods.alt) press_size += make_bytes(key::kLeftAlt).size();
  if (chord.mods.shift) press_size += make_bytes(key::kLeftShift).size();
  press_size += make_bytes(chord.key).size();
  ScriptItem press{ScriptItem::Kind::keys,
                   {bytes.begin(), bytes.begin() + static_cast<long>(press_size)},
                   0,
                   {},
                   position};
  ScriptItem release{ScriptItem::Kind::keys,
                     {bytes.begin() + static_cast<long>(press_size), bytes.end()},
                     0,
                     {},
                     position,
                     true};
  items.push_back(std::move(press));
  items.push_back(std::move(release));
}

}  // namespace

ParsedScript parse_key_script(std::string_view text) {
  ParsedScript out;
  auto fail = [&](size_t pos, std::string message) {
    out.error = ScriptError{pos, std::move(message)};
    return out;
  };
  for (size_t i = 0; i < text.size();) {
    size_t position = i + 1;
    char c = text[i];
    if (c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c != '<') {
      auto code = static_cast<unsigned char>(c);
      if (code < 32 || code > 126)
        return fail(position, "only printable ASCII can be typed directly; use <#n>");
      auto chord = chord_for_char(c);
      if (!chord) return fail(position, std::string("no key types '") + c + "'");
      add_stroke(out.items, *chord, position);
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    // "<>>" would be ambiguous; a name never starts with '>' so "<" must be <lt>.
    if (close == std::string_view::npos)
      return fail(position, "'<' without a closing '>' (write <lt> for '<')");
    std::string_view body = text.substr(i + 1, close - i - 1);
    i = close + 1;
    if (body.empty()) return fail(position, "empty <>");
    ScriptItem item;
    item.position = position;
    if (iequals(body, "lt")) {
      add_stroke(out.items, *chord_for_char('<'), position);
      continue;
    } else if (body[0] == '#') {
      auto code = parse_number(body.substr(1), 10);
      if (!code || *code < 1 || *code > 255) return fail(position, "<#n> needs a character code 1-255");
      item.bytes = alt_keypad_bytes(static_cast<uint8_t>(*code));
    } else if (starts_with_ci(body, "make:") || starts_with_ci(body, "break:")) {
      bool make = starts_with_ci(body, "make:");
      auto value = parse_number(body.substr(make ? 5 : 6), 16);
      if (!value || *value > 0xFF)
        return fail(position, "<Make:xx> and <Break:xx> need one hexadecimal byte");
      // Make:2A sends 2A; Break:2A sends the release AA.
      uint8_t byte = static_cast<uint8_t>(*value);
      item.bytes = {make ? byte : static_cast<uint8_t>(byte | 0x80)};
    } else if (starts_with_ci(body, "wait:")) {
      auto ms = parse_number(body.substr(5), 10);
      if (!ms) return fail(position, "<Wait:ms> needs a number of milliseconds");
      item.kind = ScriptItem::Kind::wait;
      item.wait_ms = *ms;
    } else if (starts_with_ci(body, "snap:")) {
      item.kind = ScriptItem::Kind::snap;
      item.file = std::string(body.substr(5));
      if (item.file.empty()) return fail(position, "<Snap:file> needs a file name");
    } else {
      auto chord = parse_chord(body);
      if (!chord) return fail(position, "unknown key <" + std::string(body) + ">");
      add_stroke(out.items, *chord, position);
      continue;
    }
    out.items.push_back(std::move(item));
  }
  return out;
}

}  // namespace pc
