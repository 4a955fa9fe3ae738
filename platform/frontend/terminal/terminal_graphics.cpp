/*
 * Turns a setting's text into a choice by an exact, case-sensitive scan of a small table, so
 * "Kitty" or an empty name matches no entry.
 */
#include "platform/frontend/terminal/terminal_graphics.h"

namespace pc {

std::optional<TerminalGraphics> parse_terminal_graphics(std::string_view name) {
  struct Entry {
    std::string_view name;
    TerminalGraphics how;
  };
  // Only "auto" is spelt otherwise than its enumerator, automatic.
  static constexpr Entry kNames[] = {
      {"auto", TerminalGraphics::automatic},  {"kitty", TerminalGraphics::kitty},
      {"sixel", TerminalGraphics::sixel},     {"iterm2", TerminalGraphics::iterm2},
      {"symbols", TerminalGraphics::symbols}, {"sextants", TerminalGraphics::sextants},
      {"braille", TerminalGraphics::braille},
  };
  for (const Entry& e : kNames) {
    if (e.name == name) return e.how;
  }
  return std::nullopt;
}

}  // namespace pc
