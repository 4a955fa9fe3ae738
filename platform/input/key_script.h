#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// One step of a key script: the bytes the keyboard sends for the press of one key
// (its modifiers first) or for its release, a pause, or a screen snapshot.
struct ScriptItem {
  enum class Kind { keys, wait, snap };
  Kind kind = Kind::keys;
  std::vector<uint8_t> bytes;  // keys
  uint32_t wait_ms = 0;        // wait
  std::string file;            // snap
  size_t position = 0;         // where in the script it was written (1-based)
  bool release = false;        // the letting go of a key pressed by the item before
};

struct ScriptError {
  size_t position = 0;  // 1-based character position
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptItem> items;
  std::optional<ScriptError> error;
};

// Syntax: printable ASCII types itself; <Name> is a key (see key_by_name) with
// optional modifiers joined by '-' (<Alt-F1>, <Ctrl-Alt-Del>, <Shift-Tab>);
// <#161> types a character by Alt+keypad; <Make:2A> and <Break:2A> send one raw
// byte; <Wait:500> lets 500 ms pass; <Snap:file> writes the screen; <lt> is '<'.
// Line ends in the script are ignored, so long scripts can be wrapped.
ParsedScript parse_key_script(std::string_view text);

}  // namespace pc
