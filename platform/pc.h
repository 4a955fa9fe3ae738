#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "platform/settings.h"

namespace pc {

// What a program declares about itself to the platform.
struct ProgramInfo {
  const char* name = "program";
  // A program that never opens the display (a command-line tool) writes its
  // standard output straight to the host and needs no terminal.
  bool uses_display = true;
};

// The virtual PC a program runs on: everything below the program, in the order it
// is started. Programs take it by reference; nothing of it is global.
struct Pc {
  Pc(const Settings& settings, const ProgramInfo& info, std::vector<std::string> args);

  Settings settings;
  Machine machine;
  Runtime runtime;
  Dos dos;
  Console console;
};

// Exit statuses of runs that did not end through the program itself.
namespace run_status {
inline constexpr int kBadSettings = 2;
inline constexpr int kNoTerminal = 2;
inline constexpr int kMachineFault = 122;
inline constexpr int kMachineReset = 123;
inline constexpr int kScriptUsedUp = 124;
}  // namespace run_status

// Starts the platform from the PC_ settings, runs `body`, and shuts everything down
// on every way out: the program's own end (exit code 0 or Halt's code), a run-time
// error, Ctrl-Break, a reset, the key script running out. Returns the exit status.
int run_program(int argc, char** argv, const ProgramInfo& info, const std::function<void(Pc&)>& body);

}  // namespace pc
