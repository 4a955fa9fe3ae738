#pragma once
#include <string>
#include <vector>

#include "platform/dos/dos_config.h"
#include "platform/frontend/terminal/terminal_graphics.h"
#include "platform/input/key_script.h"
#include "platform/machine/adapter.h"

namespace pc {

enum class FrontEndKind { terminal, headless, sdl };

// The platform's settings: environment variables with the prefix PC_, the one
// interface through which a user or a test configures the virtual PC.
struct Settings {
  FrontEndKind frontend = FrontEndKind::terminal;
  KeyScript keys;          // PC_KEYS, checked
  std::string screen_out;  // PC_SCREEN_OUT
  AdapterKind adapter = AdapterKind::vga;
  bool paced = true;                                                 // PC_SPEED=pc; max runs work unpaced
  TerminalGraphics terminal_graphics = TerminalGraphics::automatic;  // PC_TERMINAL_GRAPHICS
  DosConfig dos;  // PC_PRINTER, PC_CODEPAGE=cp437, PC_DRIVE_A..Z
};

struct SettingsResult {
  Settings settings;
  std::string error;  // one line naming the setting, empty when all is well
};

// Reads the PC_ variables of `environment` (NAME=value strings). An unknown PC_
// name, an unknown value or a malformed key script is an error.
[[nodiscard]] SettingsResult read_settings(const std::vector<std::string>& environment);
// The same from the process environment.
[[nodiscard]] SettingsResult read_settings_from_environment();

}  // namespace pc
