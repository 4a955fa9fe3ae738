#include "platform/input/key_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/input/escaped_text.h"
#include "platform/input/key_names.h"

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

}  // namespace

bool KeyScriptReader::fail(size_t position, std::string message) {
  error_ = ScriptError{position, std::move(message)};
  pending_next_ = pending_end_ = 0;
  return false;
}

void KeyScriptReader::add_key(PcKey key, bool down, bool release, size_t position) {
  ScriptStep& step = pending_[pending_end_++];
  step = ScriptStep{};
  step.keys = down ? make_code(key) : break_code(key);
  step.release = release;
  step.follows = pending_end_ > 1;
  step.position = position;
}

// A key is struck as a person strikes it: every key of the chord goes down as a
// step of its own, so the program looks for input in between (and sees Ctrl go
// down before Break), then they come up in the reverse order.
void KeyScriptReader::add_stroke(const Chord& chord, size_t position) {
  ChordKeys keys = chord_keys(chord);
  for (uint8_t i = 0; i < keys.size; ++i) add_key(keys.keys[i], true, false, position);
  for (uint8_t i = keys.size; i-- > 0;) add_key(keys.keys[i], false, true, position);
}

void KeyScriptReader::skip_line_ends() {
  // Whatever the source holds; asking for more would make a file source refill.
  for (;;) {
    std::string_view w = source_.window(1);
    size_t n = 0;
    while (n < w.size() && (w[n] == '\n' || w[n] == '\r')) ++n;
    source_.consume(n);
    if (n < w.size() || w.empty()) return;
  }
}

bool KeyScriptReader::next(ScriptStep& step) {
  if (pending_next_ == pending_end_ && !read_item()) return false;
  step = pending_[pending_next_++];
  return true;
}

bool KeyScriptReader::has_next() {
  if (pending_next_ < pending_end_) return true;
  return read_item();
}

bool KeyScriptReader::only_releases_left() {
  for (size_t i = pending_next_; i < pending_end_; ++i) {
    if (!pending_[i].release) return false;
  }
  if (error_) return true;
  skip_line_ends();
  return source_.window(1).empty();
}

bool KeyScriptReader::read_item() {
  pending_next_ = pending_end_ = 0;
  if (error_) return false;
  skip_line_ends();
  size_t position = static_cast<size_t>(source_.consumed()) + 1;
  std::string_view w = source_.window(kMaxItemChars);
  if (w.empty()) {
    if (!source_.error().empty())
      return fail(position, "cannot read the key script file: " + source_.error());
    return false;
  }
  char c = w[0];
  if (c != '<') {
    auto code = static_cast<unsigned char>(c);
    if (code < 32 || code > 126)
      return fail(position, "only printable ASCII can be typed directly; use <#n>");
    auto chord = chord_for_char(c);
    if (!chord) return fail(position, "no key types '" + escaped_text(std::string_view(&c, 1)) + "'");
    add_stroke(*chord, position);
    source_.consume(1);
    return true;
  }
  size_t close = w.find('>', 1);
  // "<>>" would be ambiguous; a name never starts with '>' so "<" must be <lt>.
  if (close == std::string_view::npos) {
    if (w.size() >= kMaxItemChars)
      return fail(position, "a <...> longer than " + std::to_string(kMaxItemChars) + " characters");
    if (!source_.error().empty())
      return fail(position, "cannot read the key script file: " + source_.error());
    return fail(position, "'<' without a closing '>' (write <lt> for '<')");
  }
  // Line ends inside the name are ignored like any other, so a script file may be
  // wrapped at any column.
  name_.clear();
  for (char ch : w.substr(1, close - 1)) {
    if (ch != '\n' && ch != '\r') name_ += ch;
  }
  source_.consume(close + 1);
  std::string_view body = name_;
  if (body.empty()) return fail(position, "empty <>");
  ScriptStep step;
  step.position = position;
  if (iequals(body, "lt")) {
    add_stroke(*chord_for_char('<'), position);
    return true;
  }
  if (body[0] == '#') {
    auto code = parse_number(body.substr(1), 10);
    if (!code || *code < 1 || *code > 255) return fail(position, "<#n> needs a character code 1-255");
    // Alt held while the digits are typed on the keypad.
    add_key(key::kLeftAlt, true, false, position);
    char digits[4];
    int count = std::snprintf(digits, sizeof digits, "%u", *code);
    for (int i = 0; i < count; ++i) {
      add_key(key::keypad_digit(digits[i] - '0'), true, false, position);
      add_key(key::keypad_digit(digits[i] - '0'), false, true, position);
    }
    add_key(key::kLeftAlt, false, true, position);
    return true;
  }
  if (starts_with_ci(body, "make:") || starts_with_ci(body, "break:")) {
    bool make = starts_with_ci(body, "make:");
    auto value = parse_number(body.substr(make ? 5 : 6), 16);
    if (!value || *value > 0xFF) return fail(position, "<Make:xx> and <Break:xx> need one hexadecimal byte");
    // Make:2A sends 2A; Break:2A sends the release AA.
    auto byte = static_cast<uint8_t>(*value);
    step.keys = KeyBytes{{make ? byte : static_cast<uint8_t>(byte | scan::kRelease), 0}, 1};
  } else if (starts_with_ci(body, "wait:")) {
    auto ms = parse_number(body.substr(5), 10);
    if (!ms) return fail(position, "<Wait:ms> needs a number of milliseconds");
    step.kind = ScriptStep::Kind::wait;
    step.wait_ms = *ms;
  } else if (starts_with_ci(body, "snap:")) {
    step.kind = ScriptStep::Kind::snap;
    step.file = body.substr(5);
    if (step.file.empty()) return fail(position, "<Snap:file> needs a file name");
  } else {
    auto chord = parse_chord(body);
    if (!chord) return fail(position, "unknown key <" + escaped_text(body) + ">");
    add_stroke(*chord, position);
    return true;
  }
  pending_[pending_end_++] = step;
  return true;
}

namespace {
// Reads a script through to its end or its first error.
std::optional<ScriptError> check_all(KeyScriptReader& reader) {
  ScriptStep step;
  while (reader.next(step)) {
  }
  return reader.error();
}
}  // namespace

std::optional<ScriptError> check_key_script(std::string_view text) {
  KeyScriptReader reader(text);
  return check_all(reader);
}

// The file a script is streamed from, closed when the last copy of the script goes.
struct KeyScript::OpenFile {
  explicit OpenFile(int descriptor) : fd(descriptor) {}
  ~OpenFile() { ::close(fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd;
};

KeyScript KeyScript::from_text(std::string text, std::optional<ScriptError>& error) {
  error = check_key_script(text);
  if (error) return {};
  KeyScript script;
  script.text_ = std::make_shared<const std::string>(std::move(text));
  return script;
}

KeyScript KeyScript::from_file(const std::string& path, std::string& why_not,
                               std::optional<ScriptError>& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why_not = std::strerror(errno);
    return {};
  }
  auto file = std::make_shared<OpenFile>(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why_not = std::strerror(errno);
    return {};
  }
  if (S_ISDIR(st.st_mode)) {
    why_not = std::strerror(EISDIR);
    return {};
  }
  KeyScript script;
  if (S_ISREG(st.st_mode)) {
    KeyScriptReader reader{ScriptSource(fd, nullptr)};
    error = check_all(reader);
    if (error) return {};
    script.file_ = std::move(file);
    return script;
  }
  // A pipe or a device gives its text once: keep it as it is read.
  auto text = std::make_shared<std::string>();
  KeyScriptReader reader{ScriptSource(fd, text.get())};
  error = check_all(reader);
  if (error) return {};
  script.text_ = std::move(text);
  return script;
}

KeyScriptReader KeyScript::reader() const {
  if (file_) return KeyScriptReader(ScriptSource(file_->fd, nullptr));
  return KeyScriptReader(text_ ? std::string_view(*text_) : std::string_view{});
}

}  // namespace pc
