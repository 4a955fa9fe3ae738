#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// How a terminal shows the graphics modes: as an image (kitty's graphics
// protocol, sixel, iTerm2's inline images), as coloured Unicode symbols
// (quadrants and half blocks, or sextants for fonts and terminals that draw
// them), or as the text renderer's white Braille dots. `automatic` chooses from
// what the terminal says it can do; the setting PC_TERMINAL_GRAPHICS forces one.
enum class TerminalGraphics : uint8_t { automatic, kitty, sixel, iterm2, symbols, sextants, braille };

// The setting's value by its name ("auto", "kitty", "sixel", "iterm2",
// "symbols", "sextants", "braille"); nothing for another name.
std::optional<TerminalGraphics> parse_terminal_graphics(std::string_view name);
// The names, for a message listing them.
inline constexpr std::string_view kTerminalGraphicsNames =
    "auto, kitty, sixel, iterm2, symbols, sextants or braille";

// The choices that send an image rather than characters.
inline bool is_image(TerminalGraphics how) {
  return how == TerminalGraphics::kitty || how == TerminalGraphics::sixel || how == TerminalGraphics::iterm2;
}

}  // namespace pc
