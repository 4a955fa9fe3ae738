#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/frontend/key_script.h"
#include "platform/machine/adapter.h"

namespace pc {

enum class FrontEndKind { terminal, headless };

// The platform's settings: environment variables with the prefix PC_, the one
// interface through which a user or a test configures the virtual PC.
struct Settings {
  FrontEndKind frontend = FrontEndKind::terminal;
  std::vector<ScriptItem> keys;  // PC_KEYS, parsed
  std::string screen_out;        // PC_SCREEN_OUT
  AdapterKind adapter = AdapterKind::vga;
  bool paced = true;                   // PC_SPEED=pc; max runs work unpaced
  std::string printer;                 // PC_PRINTER: a file, or "|command"
  bool raw_codepage = false;           // PC_CODEPAGE=cp437
  std::array<std::string, 26> drives;  // PC_DRIVE_A..Z: host directories, "" unmapped
};

struct SettingsResult {
  Settings settings;
  std::string error;  // one line naming the setting, empty when all is well
};

// Reads the PC_ variables of `environment` (NAME=value strings). An unknown PC_
// name, an unknown value or a malformed key script is an error.
SettingsResult read_settings(const std::vector<std::string>& environment);
// The same from the process environment.
SettingsResult read_settings_from_environment();

}  // namespace pc
