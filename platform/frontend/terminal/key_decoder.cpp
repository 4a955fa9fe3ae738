#include "platform/frontend/terminal/key_decoder.h"

#include <algorithm>

#include "platform/frontend/terminal/decoded_events.h"

namespace pc {

namespace {

constexpr Modifiers kNoMods{};

// What a terminal that sets the eighth bit for Alt sends for Alt with Space
// up to Alt with DEL (Backspace), as Latin-1 characters.
constexpr char32_t kEightBitAltFirst = 0xA0;
constexpr char32_t kEightBitAltLast = 0xFF;

PcKey letter_key(char ch) { return chord_for_char(ch)->key; }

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
  if (read != Utf8::character) return Step::done;
  if (eight_bit_meta_ && ch >= kEightBitAltFirst && ch <= kEightBitAltLast)
    plain_byte(static_cast<uint8_t>(ch - 0x80), true, out);
  else
    out.push_back(text_event(ch));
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

void KeyDecoder::begin_paste() {
  in_paste_ = true;
  paste_.clear();
}

void KeyDecoder::end_unended_paste(std::vector<TermEvent>& out) {
  if (!in_paste_) return;
  // What waits is at most the start of an end mark that never came whole.
  pending_.clear();
  end_paste(out);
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
      if (const KeySequence* s = find_legacy_sequence(in.substr(0, 4)))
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
    used = i + 1;
    decode_csi(parse_csi(in.substr(2, params_end - 2), i > params_end ? in[params_end] : '\0',
                         static_cast<char>(fb)),
               out);
    return Step::done;
  }
  if (b1 == 'O') {
    if (in.size() < 3) return Step::need_more;
    size_t i = 2;
    Modifiers mods;
    if (in[2] >= '1' && in[2] <= '9') {  // old xterm: ESC O 5 P
      if (in.size() < 4) return Step::need_more;
      mods = xterm_modifiers(in[2] - '0');
      i = 3;
    }
    used = i + 1;
    std::string seq = {'\x1b', 'O', in[i]};
    if (const KeySequence* s = find_legacy_sequence(seq))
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
  // This terminal sends Alt as an ESC in front: it does not set eighth bits.
  eight_bit_meta_ = false;
  plain_byte(c, true, out);
  used = 2;
  return Step::done;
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
