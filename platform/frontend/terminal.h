#pragma once
#include <memory>
#include <string>

#include "platform/frontend/terminal/terminal_graphics.h"
#include "platform/input/key_script.h"
#include "platform/machine/frontend.h"

namespace pc {

// The terminal front-end on the controlling terminal (/dev/tty). Keys from
// `script` are typed first, then the person at the keyboard takes over;
// `graphics` says how graphics modes show (automatic: as the terminal can).
// Returns nullptr with `error` set (one line) when there is no terminal to use.
[[nodiscard]] std::unique_ptr<FrontEnd> make_terminal_frontend(
    KeyScript script, std::string& error, TerminalGraphics graphics = TerminalGraphics::automatic);

}  // namespace pc
