#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/script_source.h"
#include "platform/machine/scan_codes.h"

namespace pc {

// Syntax: printable ASCII types itself; <Name> is a key (see key_by_name) with
// optional modifiers joined by '-' (<Alt-F1>, <Ctrl-Alt-Del>, <Shift-Tab>);
// <#161> types a character by Alt+keypad; <Make:2A> and <Break:2A> send one raw
// byte; <Wait:500> lets 500 ms pass; <Snap:file> writes the screen; <lt> is '<'.
// Line ends in the script are ignored, so long scripts can be wrapped.

// One step of a key script: one key going down or coming up (the bytes the
// keyboard sends for it), a pause, or a screen snapshot. A key with modifiers is
// several steps, as a person strikes it: each modifier down, the key down, the
// key up, the modifiers up in the reverse order.
struct ScriptStep {
  enum class Kind : uint8_t { keys, wait, snap };
  Kind kind = Kind::keys;
  // The letting go of a key that an earlier step of the same item pressed.
  bool release = false;
  // Not the first step of its item: the rest of a chord, after its first key.
  bool follows = false;
  KeyBytes keys;          // keys
  uint32_t wait_ms = 0;   // wait
  std::string_view file;  // snap; valid until the reader's next step
  size_t position = 0;    // where in the script its item was written (1-based)
};

struct ScriptError {
  size_t position = 0;  // 1-based character position
  std::string message;
};

// Reads a script's steps one at a time, as they are wanted, from its text in
// memory or from its file a block at a time, so that a script of any length takes
// no memory beyond one block and allocates nothing per item. After an error it
// gives no more steps and error() says what was wrong and where.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(std::string_view text) : source_(text) {}
  explicit KeyScriptReader(ScriptSource source) : source_(std::move(source)) {}

  // The next step; false at the end of the script or at an error.
  bool next(ScriptStep& step);
  const std::optional<ScriptError>& error() const { return error_; }
  // Nothing but the releases of keys already pressed remains.
  bool only_releases_left();
  // Another step follows (an error ahead counts as none).
  bool has_next();
  // The step next() gives next (has_next() must have said there is one).
  const ScriptStep& peek() const { return pending_[pending_next_]; }

  // The most steps one item makes: Ctrl, Alt, Shift, the key, and their releases;
  // or Alt around three keypad digits.
  static constexpr size_t kMaxItemSteps = 8;
  // The longest <...> item, line ends included: room for any file name.
  static constexpr size_t kMaxItemChars = 16 * 1024;

 private:
  // Parses the next item into the pending steps; false at the end or an error.
  bool read_item();
  void skip_line_ends();
  bool fail(size_t position, std::string message);
  void add_key(PcKey key, bool down, bool release, size_t position);
  void add_stroke(const Chord& chord, size_t position);

  ScriptSource source_;
  // The name between < and > without its line ends; snapshot names point here.
  std::string name_;
  std::array<ScriptStep, kMaxItemSteps> pending_{};
  size_t pending_next_ = 0;
  size_t pending_end_ = 0;
  std::optional<ScriptError> error_;
};

// The first error of a script read to its end, or nothing when it is sound.
[[nodiscard]] std::optional<ScriptError> check_key_script(std::string_view text);

// A key script that has been checked, held once: its text, or the open file it
// is streamed from, from which players read their steps as they go. Copies share
// the one text or file.
class KeyScript {
 public:
  KeyScript() = default;
  // The script, or the first error in `text`.
  [[nodiscard]] static KeyScript from_text(std::string text, std::optional<ScriptError>& error);
  // The script in the file at `path`, checked by reading it through once. A
  // regular file stays open and is read again as the script plays; a pipe or a
  // device can be read only once, so its text is kept. `why_not` (the system's
  // reason) when the file cannot be read at all, `error` when it holds an error.
  [[nodiscard]] static KeyScript from_file(const std::string& path, std::string& why_not,
                                           std::optional<ScriptError>& error);

  KeyScriptReader reader() const;

 private:
  struct OpenFile;
  std::shared_ptr<const std::string> text_;
  std::shared_ptr<OpenFile> file_;
};

}  // namespace pc
