#include "platform/frontend/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

namespace pc {

namespace {

constexpr Modifiers kNoMods{};
constexpr Modifiers kShift{true, false, false};

PcKey letter_key(char ch) { return chord_for_char(ch)->key; }

}  // namespace

const std::vector<KeySequence>& key_sequence_table() {
  // Every entry is complete on its own: none is the start of another, which the
  // conflict test checks, so the decoder never has to guess where one ends.
  static const std::vector<KeySequence> kTable = {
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
      // VT220 editing and function keys.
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
      {"\x1b[29~", PcKey{0x5D, true}, kNoMods},
      // The Linux console's F1-F5.
      {"\x1b[[A", key::function_key(1), kNoMods},
      {"\x1b[[B", key::function_key(2), kNoMods},
      {"\x1b[[C", key::function_key(3), kNoMods},
      {"\x1b[[D", key::function_key(4), kNoMods},
      {"\x1b[[E", key::function_key(5), kNoMods},
  };
  return kTable;
}

namespace {

const KeySequence* find_sequence(std::string_view bytes) {
  for (const KeySequence& s : key_sequence_table()) {
    if (s.bytes == bytes) return &s;
  }
  return nullptr;
}

// Parameters of a control sequence: fields split at ';', each split at ':'.
// A missing number is -1.
using Fields = std::vector<std::vector<int>>;

Fields parse_fields(std::string_view params) {
  Fields fields(1, std::vector<int>(1, -1));
  for (char c : params) {
    if (c == ';') {
      fields.emplace_back(1, -1);
    } else if (c == ':') {
      fields.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = fields.back().back();
      if (v < 0) v = 0;
      // Clamp instead of overflowing on absurdly long numbers.
      if (v < 10'000'000) v = v * 10 + (c - '0');
    }
  }
  return fields;
}

int field(const Fields& f, size_t i, size_t sub, int fallback) {
  if (i >= f.size() || sub >= f[i].size() || f[i][sub] < 0) return fallback;
  return f[i][sub];
}

// xterm and kitty encode modifiers as 1 + bits: 1 Shift, 2 Alt, 4 Ctrl.
Modifiers modifiers_from(int encoded) {
  int bits = encoded > 0 ? encoded - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

Modifiers operator|(Modifiers a, Modifiers b) {
  return Modifiers{a.shift || b.shift, a.ctrl || b.ctrl, a.alt || b.alt};
}

KeyAction action_from(int event_type) {
  if (event_type == 2) return KeyAction::repeat;
  if (event_type == 3) return KeyAction::release;
  return KeyAction::press;
}

// The keys the kitty protocol numbers in the private-use area.
std::optional<PcKey> kitty_functional_key(int code) {
  struct Entry {
    int code;
    PcKey key;
  };
  static constexpr std::array<Entry, 41> kKeys = {{
      {57358, key::kCapsLock},    {57359, key::kScrollLock},  {57360, key::kNumLock},
      {57361, PcKey{0x37, true}}, {57363, PcKey{0x5D, true}}, {57399, key::kKeypad0},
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
  }};
  for (const Entry& e : kKeys) {
    if (e.code == code) return e.key;
  }
  return std::nullopt;
}

// A key numbered by its character (kitty, CSI u, modifyOtherKeys): the PC key
// and any Shift the character itself implies.
std::optional<std::pair<PcKey, Modifiers>> key_for_code(int code) {
  switch (code) {
    case 27: return std::pair{key::kEsc, kNoMods};
    case 13: return std::pair{key::kEnter, kNoMods};
    case 9: return std::pair{key::kTab, kNoMods};
    case 8:
    case 127: return std::pair{key::kBackspace, kNoMods};
    default: break;
  }
  if (code >= 32 && code < 127) {
    if (auto chord = chord_for_char(static_cast<char>(code))) return std::pair{chord->key, chord->mods};
    return std::nullopt;
  }
  if (auto k = kitty_functional_key(code)) return std::pair{*k, kNoMods};
  return std::nullopt;
}

bool is_text_char(int code) { return code >= 0xA0 && code <= 0x10FFFF && (code < 0xE000 || code > 0xF8FF); }

bool is_printable(int code) { return (code >= 0x20 && code < 0x7F) || is_text_char(code); }

// Whether the PC key `k` types the character `text` (with or without Shift).
bool types_same(int text, const std::optional<std::pair<PcKey, Modifiers>>& k) {
  if (!k || text < 0x20 || text >= 0x7F) return false;
  auto chord = chord_for_char(static_cast<char>(text));
  return chord && chord->key == k->first;
}

TermEvent key_event(PcKey k, Modifiers mods, KeyAction action, bool reports_release) {
  TermEvent e;
  e.kind = TermEvent::Kind::key;
  e.key = k;
  e.mods = mods;
  e.action = action;
  e.reports_release = reports_release;
  return e;
}

TermEvent text_event(char32_t ch) {
  TermEvent e;
  e.kind = TermEvent::Kind::text;
  e.ch = ch;
  return e;
}

// Length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead.
size_t utf8_length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

enum class Utf8 : uint8_t { character, nothing, incomplete };

// One UTF-8 character from the start of `in` (whose first byte is not ASCII):
// `ch` when it is one to type, nothing for what must be dropped (a stray byte,
// a broken or overlong form, a code point that is no text), `used` bytes read.
Utf8 read_utf8(std::string_view in, size_t& used, char32_t& ch) {
  auto b0 = static_cast<uint8_t>(in[0]);
  size_t n = utf8_length(b0);
  if (n == 0) {
    used = 1;
    return Utf8::nothing;
  }
  ch = b0 & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < n; ++i) {
    if (i >= in.size()) return Utf8::incomplete;
    auto b = static_cast<uint8_t>(in[i]);
    if ((b & 0xC0) != 0x80) {
      used = i;  // a broken character: drop what was read, keep the stray byte
      return Utf8::nothing;
    }
    ch = (ch << 6) | (b & 0x3F);
  }
  used = n;
  bool overlong = (n == 3 && ch < 0x800) || (n == 4 && ch < 0x10000);
  bool text =
      !overlong && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF) && is_text_char(static_cast<int>(ch));
  return text ? Utf8::character : Utf8::nothing;
}

constexpr std::string_view kPasteEnd = "\x1b[201~";

// A reply that comes as a string: kitty's graphics replies (APC, ESC _ G) and
// DCS replies, whose first byte is a parameter or a private marker (XTVERSION's
// ESC P > |). ESC _ or ESC P before anything else is Alt with that key.
bool opens_string(std::string_view in) {
  if (in.size() < 3 || in[0] != '\x1b') return false;
  if (in[1] == '_') return in[2] == 'G';
  return in[1] == 'P' && in[2] >= 0x30 && in[2] <= 0x3F;
}

// Where a string ends: ST (ESC \) or BEL. `at` is the terminator's first byte,
// `length` its size; an ESC that is not ST breaks the string off (length 0).
enum class StringEnd : uint8_t { found, broken, not_yet };
StringEnd find_string_end(std::string_view in, size_t from, size_t& at, size_t& length) {
  for (size_t i = from; i < in.size(); ++i) {
    if (in[i] == '\a') {
      at = i;
      length = 1;
      return StringEnd::found;
    }
    if (in[i] != '\x1b') continue;
    if (i + 1 >= in.size()) break;
    at = i;
    length = in[i + 1] == '\\' ? 2 : 0;
    return length ? StringEnd::found : StringEnd::broken;
  }
  return StringEnd::not_yet;
}

int clamped_number(std::string_view digits) {
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    if (v < 10'000'000) v = v * 10 + (c - '0');
  }
  return v;
}

// The body of a string reply, without its introducer and terminator.
void string_reply(char introducer, std::string_view body, std::vector<TermEvent>& out) {
  TermEvent e;
  if (introducer == '_') {
    // G, then key=value pairs split by commas, then ';' and the message.
    size_t semi = body.find(';');
    std::string_view keys =
        body.substr(1, semi == std::string_view::npos ? std::string_view::npos : semi - 1);
    e.kind = TermEvent::Kind::graphics_reply;
    if (semi != std::string_view::npos) e.text = std::string(body.substr(semi + 1));
    for (size_t at = 0; at < keys.size();) {
      size_t comma = keys.find(',', at);
      if (comma == std::string_view::npos) comma = keys.size();
      std::string_view pair = keys.substr(at, comma - at);
      if (pair.substr(0, 2) == "i=") e.value = clamped_number(pair.substr(2));
      at = comma + 1;
    }
    out.push_back(e);
  } else if (body.substr(0, 2) == ">|") {
    e.kind = TermEvent::Kind::terminal_version;
    e.text = std::string(body.substr(2));
    out.push_back(e);
  }
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<TermEvent>& out) {
  pending_.append(bytes);
  size_t at = 0;
  while (at < pending_.size()) {
    size_t used = 0;
    std::string_view rest(pending_.data() + at, pending_.size() - at);
    Step step = in_paste_      ? take_paste(rest, used, out)
                : skip_string_ ? skip_string(rest, used)
                               : decode_one(rest, used, out);
    at += used;
    if (step == Step::need_more) {
      // A sequence that never ends is noise: drop it rather than hold it
      // forever. A string reply is skipped to its end, so none of it is typed.
      if (pending_.size() - at > kMaxPending) {
        if (!in_paste_ && opens_string(std::string_view(pending_).substr(at))) skip_string_ = true;
        at = pending_.size();
      }
      break;
    }
  }
  pending_.erase(0, at);
}

void KeyDecoder::flush(std::vector<TermEvent>& out) {
  if (in_paste_) return;
  if (skip_string_) {
    // A string that never ended: what is left of it is no key either.
    skip_string_ = false;
    pending_.clear();
    return;
  }
  while (!pending_.empty()) {
    std::string rest;
    auto b0 = static_cast<uint8_t>(pending_[0]);
    if (opens_string(pending_)) {
      // A reply cut short by the quiet line: none of it was typed.
      pending_.clear();
      return;
    }
    if (b0 == 0x1B) {
      if (pending_.size() == 1 || pending_[1] == '\x1b') {
        out.push_back(key_event(key::kEsc, kNoMods, KeyAction::press, false));
        rest = pending_.substr(1);
      } else {
        // ESC [ or ESC O cut short: Alt with that character, as a person typed it.
        plain_byte(static_cast<uint8_t>(pending_[1]), true, out);
        rest = pending_.substr(2);
      }
    } else {
      // A UTF-8 character cut short cannot be completed any more.
      rest = pending_.substr(1);
    }
    pending_.clear();
    feed(rest, out);
    // What is still incomplete after re-reading goes round again, one byte shorter.
  }
}

KeyDecoder::Step KeyDecoder::decode_one(std::string_view in, size_t& used, std::vector<TermEvent>& out) {
  auto b0 = static_cast<uint8_t>(in[0]);
  if (b0 == 0x1B) return decode_escape(in, used, out);
  if (b0 < 0x80) {
    plain_byte(b0, false, out);
    used = 1;
    return Step::done;
  }
  char32_t ch = 0;
  Utf8 read = read_utf8(in, used, ch);
  if (read == Utf8::incomplete) return Step::need_more;
  if (read == Utf8::character) out.push_back(text_event(ch));
  return Step::done;
}

KeyDecoder::Step KeyDecoder::take_paste(std::string_view in, size_t& used, std::vector<TermEvent>& out) {
  size_t end = in.find(kPasteEnd);
  size_t body = end;
  if (end == std::string_view::npos) {
    // The end mark may be cut by the read: hold back what could be its start.
    body = in.size();
    for (size_t k = std::min(in.size(), kPasteEnd.size() - 1); k > 0; --k) {
      if (in.substr(in.size() - k) == kPasteEnd.substr(0, k)) {
        body = in.size() - k;
        break;
      }
    }
  }
  if (!paste_too_long_) {
    if (paste_.size() + body > kMaxPaste) {
      // Refused whole, so nothing of it is kept; the rest is read to its end.
      paste_too_long_ = true;
      std::string().swap(paste_);
    } else {
      paste_.append(in.substr(0, body));
    }
  }
  if (end == std::string_view::npos) {
    used = body;
    return Step::need_more;
  }
  used = end + kPasteEnd.size();
  end_paste(out);
  return Step::done;
}

void KeyDecoder::end_paste(std::vector<TermEvent>& out) {
  in_paste_ = false;
  if (paste_too_long_) {
    paste_too_long_ = false;
    TermEvent e;
    e.kind = TermEvent::Kind::paste_refused;
    out.push_back(e);
    return;
  }
  std::string text;
  text.swap(paste_);
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<uint8_t>(text[i]);
    if (b == '\r' || b == '\n') {
      // CR, LF and CR LF each end a line: Enter, whichever system the text came from.
      out.push_back(text_event(U'\r'));
      i += (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    } else if (b == '\t') {
      out.push_back(text_event(U'\t'));
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      ++i;  // other control characters (ESC among them) type nothing
    } else if (b < 0x80) {
      out.push_back(text_event(b));
      ++i;
    } else {
      size_t used = 0;
      char32_t ch = 0;
      // A character cut short at the paste's end is dropped with it.
      if (read_utf8(std::string_view(text).substr(i), used, ch) == Utf8::character)
        out.push_back(text_event(ch));
      i += used == 0 ? text.size() - i : used;
    }
  }
}

KeyDecoder::Step KeyDecoder::decode_string(std::string_view in, size_t& used, std::vector<TermEvent>& out) {
  size_t at = 0;
  size_t length = 0;
  switch (find_string_end(in, 2, at, length)) {
    case StringEnd::not_yet: return Step::need_more;
    case StringEnd::broken:
      // The ESC begins something new: what came before it is dropped.
      used = at;
      return Step::done;
    case StringEnd::found: break;
  }
  used = at + length;
  string_reply(in[1], in.substr(2, at - 2), out);
  return Step::done;
}

KeyDecoder::Step KeyDecoder::skip_string(std::string_view in, size_t& used) {
  size_t at = 0;
  size_t length = 0;
  switch (find_string_end(in, 0, at, length)) {
    case StringEnd::not_yet:
      // A last ESC may be the start of the terminator.
      used = !in.empty() && in.back() == '\x1b' ? in.size() - 1 : in.size();
      return Step::need_more;
    case StringEnd::broken: used = at; break;
    case StringEnd::found: used = at + length; break;
  }
  skip_string_ = false;
  return Step::done;
}

KeyDecoder::Step KeyDecoder::decode_escape(std::string_view in, size_t& used, std::vector<TermEvent>& out) {
  if (in.size() < 2) return Step::need_more;
  char b1 = in[1];
  if (b1 == '[') {
    if (in.size() < 3) return Step::need_more;
    if (in[2] == '[') {  // the Linux console's F1-F5
      if (in.size() < 4) return Step::need_more;
      used = 4;
      if (const KeySequence* s = find_sequence(in.substr(0, 4)))
        out.push_back(key_event(s->key, s->mods, KeyAction::press, false));
      return Step::done;
    }
    size_t i = 2;
    while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F) ++i;
    size_t params_end = i;
    while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F) ++i;
    if (i >= in.size()) return Step::need_more;
    auto fb = static_cast<uint8_t>(in[i]);
    if (fb < 0x40 || fb > 0x7E) {
      // Broken off by a control byte: drop the fragment, read that byte afresh.
      used = i;
      return Step::done;
    }
    char intermediate = i > params_end ? in[params_end] : '\0';
    used = i + 1;
    decode_csi(in.substr(2, params_end - 2), intermediate, static_cast<char>(fb), out);
    return Step::done;
  }
  if (b1 == 'O') {
    if (in.size() < 3) return Step::need_more;
    size_t i = 2;
    Modifiers mods;
    if (in[2] >= '1' && in[2] <= '9') {  // old xterm: ESC O 5 P
      if (in.size() < 4) return Step::need_more;
      mods = modifiers_from(in[2] - '0');
      i = 3;
    }
    used = i + 1;
    std::string seq = {'\x1b', 'O', in[i]};
    if (const KeySequence* s = find_sequence(seq))
      out.push_back(key_event(s->key, s->mods | mods, KeyAction::press, false));
    return Step::done;
  }
  if (b1 == '\x1b') {
    if (in.size() < 3) return Step::need_more;
    if (in[2] == '[' || in[2] == 'O') {
      // ESC before a whole sequence: the same key with Alt.
      std::vector<TermEvent> inner;
      size_t inner_used = 0;
      if (decode_escape(in.substr(1), inner_used, inner) == Step::need_more) return Step::need_more;
      for (TermEvent& e : inner) {
        if (e.kind == TermEvent::Kind::key) e.mods.alt = true;
        out.push_back(e);
      }
      used = inner_used + 1;
      return Step::done;
    }
    out.push_back(key_event(key::kEsc, kNoMods, KeyAction::press, false));
    used = 1;
    return Step::done;
  }
  if (b1 == '_' || b1 == 'P') {
    if (in.size() < 3) return Step::need_more;
    if (opens_string(in)) return decode_string(in, used, out);
  }
  auto c = static_cast<uint8_t>(b1);
  if (c >= 0x80) {
    // Alt with a character the PC has no key for: the character alone.
    used = 1;
    return Step::done;
  }
  plain_byte(c, true, out);
  used = 2;
  return Step::done;
}

void KeyDecoder::decode_csi(std::string_view params, char intermediate, char final_byte,
                            std::vector<TermEvent>& out) {
  char prefix = (!params.empty() && params[0] >= 0x3C) ? params[0] : '\0';
  Fields f = parse_fields(prefix ? params.substr(1) : params);

  if (prefix == '?') {
    TermEvent e;
    if (final_byte == 'u') {
      e.kind = TermEvent::Kind::kitty_flags;
      e.value = field(f, 0, 0, 0);
      out.push_back(e);
    } else if (final_byte == 'c') {
      e.kind = TermEvent::Kind::device_attributes;
      for (size_t i = 1; i < f.size(); ++i)
        if (f[i][0] >= 0) e.attributes.push_back(f[i][0]);
      out.push_back(e);
    } else if (final_byte == 'y' && intermediate == '$') {
      e.kind = TermEvent::Kind::mode_report;
      e.value = field(f, 0, 0, 0);
      e.row = field(f, 1, 0, 0);
      out.push_back(e);
    }
    return;
  }
  if (prefix != '\0' || (intermediate != '\0')) return;  // mouse reports and the like

  if (final_byte == 't' && f.size() == 3) {  // a window report: what, height, width
    TermEvent e;
    e.kind = TermEvent::Kind::window_report;
    e.value = field(f, 0, 0, 0);
    e.row = field(f, 1, 0, 0);
    e.col = field(f, 2, 0, 0);
    out.push_back(e);
    return;
  }

  if (final_byte == '_') {  // win32-input-mode: Vk;Sc;Uc;Kd;Cs;Rc
    int scan = field(f, 1, 0, 0);
    int uc = field(f, 2, 0, 0);
    bool down = field(f, 3, 0, 0) != 0;
    int state = field(f, 4, 0, 0);
    int repeat = field(f, 5, 0, 1);
    if (scan > 0x7F) return;
    Modifiers mods{(state & 0x10) != 0, (state & 0x0C) != 0, (state & 0x03) != 0};
    // A character the host's layout typed that this key would not type on the
    // PC's US keyboard goes as text: AltGr (Ctrl and Alt together) counts as typing.
    bool typing = mods.ctrl == mods.alt;
    auto k = key_for_code(uc);
    bool same_key = k && k->first.scan == scan;
    if (scan == 0 || (typing && is_printable(uc) && !same_key)) {
      if (down && is_printable(uc)) out.push_back(text_event(static_cast<char32_t>(uc)));
      return;
    }
    TermEvent e = key_event(PcKey{static_cast<uint8_t>(scan), (state & 0x100) != 0}, mods,
                            down ? KeyAction::press : KeyAction::release, true);
    e.locks_known = true;
    e.num_lock = (state & 0x20) != 0;
    e.caps_lock = (state & 0x80) != 0;
    e.repeat = static_cast<uint16_t>(repeat < 1 ? 1 : repeat > 32 ? 32 : repeat);
    out.push_back(e);
    return;
  }

  Modifiers mods = modifiers_from(field(f, 1, 0, 1));
  KeyAction action = action_from(field(f, 1, 1, 1));
  // kitty adds the lock states to the modifiers: 64 Caps Lock, 128 Num Lock.
  int lock_bits = field(f, 1, 0, 1) - 1;
  auto with_locks = [&](TermEvent e) {
    if (kitty_events_) {
      e.locks_known = true;
      e.caps_lock = (lock_bits & 64) != 0;
      e.num_lock = (lock_bits & 128) != 0;
    }
    return e;
  };

  if (final_byte == 'u') {  // kitty, or CSI u from xterm's formatOtherKeys
    int code = field(f, 0, 0, -1);
    int base = field(f, 0, 2, -1);
    int text = field(f, 2, 0, -1);
    bool typing = action != KeyAction::release && !mods.ctrl && !mods.alt;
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
    out.push_back(with_locks(key_event(k->first, mods | k->second, action, kitty_events_)));
    return;
  }

  if (final_byte == '~') {
    int number = field(f, 0, 0, -1);
    if (number == 200 && f.size() == 1) {
      in_paste_ = true;
      paste_.clear();
      return;
    }
    if (number == 27) {  // modifyOtherKeys: CSI 27;mod;code~
      if (auto k = key_for_code(field(f, 2, 0, -1)))
        out.push_back(key_event(k->first, mods | k->second, KeyAction::press, false));
      return;
    }
    if (number >= 57344) {
      if (auto k = kitty_functional_key(number))
        out.push_back(with_locks(key_event(*k, mods, action, kitty_events_)));
      return;
    }
    if (number < 0) return;
    std::string seq = "\x1b[" + std::to_string(number) + "~";
    if (const KeySequence* s = find_sequence(seq))
      out.push_back(with_locks(key_event(s->key, s->mods | mods, action, kitty_events_)));
    return;
  }

  if (final_byte == 'R' && expected_reports_ > 0 && f.size() == 2) {
    --expected_reports_;
    TermEvent e;
    e.kind = TermEvent::Kind::cursor_report;
    e.row = field(f, 0, 0, 1);
    e.col = field(f, 1, 0, 1);
    out.push_back(e);
    return;
  }

  std::string seq = {'\x1b', '[', final_byte};
  if (const KeySequence* s = find_sequence(seq))
    out.push_back(with_locks(key_event(s->key, s->mods | mods, action, kitty_events_)));
}

void KeyDecoder::plain_byte(uint8_t byte, bool alt, std::vector<TermEvent>& out) {
  Modifiers mods{false, false, alt};
  PcKey k{};
  switch (byte) {
    case 0x0D: k = key::kEnter; break;
    case 0x09: k = key::kTab; break;
    case 0x08:
    case 0x7F: k = key::kBackspace; break;
    case 0x1B: k = key::kEsc; break;
    case 0x00: k = letter_key('2'), mods.ctrl = true; break;
    case 0x1C: k = letter_key('\\'), mods.ctrl = true; break;
    case 0x1D: k = letter_key(']'), mods.ctrl = true; break;
    case 0x1E: k = letter_key('6'), mods.ctrl = true; break;
    case 0x1F: k = letter_key('-'), mods.ctrl = true; break;
    default:
      if (byte < 0x20) {
        k = letter_key(static_cast<char>('a' + byte - 1));
        mods.ctrl = true;
      } else if (auto chord = chord_for_char(static_cast<char>(byte))) {
        k = chord->key;
        mods.shift = chord->mods.shift;
      } else {
        return;
      }
  }
  out.push_back(key_event(k, mods, KeyAction::press, false));
}

}  // namespace pc
