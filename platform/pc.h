#pragma once
#include <functional>
#include <memory>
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
// The window was closed (its close button, SIGTERM or SIGINT, or its display
// went away): the program ended as Halt ends it, exit procedures first. The
// status a shell shows for a terminal run ended by SIGTERM.
inline constexpr int kWindowClosed = kHostEndStatus;
// A C++ exception (std::out_of_range, ...) escaped the program: a fault in the
// program, ended like a machine fault.
inline constexpr int kInternalError = 125;
}  // namespace run_status

// Starts the platform from the PC_ settings, runs `body`, and shuts everything down
// on every way out: the program's own end (exit code 0 or Halt's code), a run-time
// error, Ctrl-Break, a reset, the key script running out, a machine fault, a C++
// exception escaping the body. Returns the exit status.
[[nodiscard]] int run_program(int argc, char** argv, const ProgramInfo& info,
                              const std::function<void(Pc&)>& body);

class FrontEnd;

// run_program's start and end as two calls, for a program whose body is not one
// C++ function (a Pascal program calls in and out of the platform through a C
// interface). The settings, front-ends and shutdown are run_program's own.
class ProgramSession {
 public:
  // Reads the PC_ settings and starts the front-end and the virtual PC. On failure
  // the one-line reason is on stderr, `status` is the exit status and the result
  // is null.
  [[nodiscard]] static std::unique_ptr<ProgramSession> start(int argc, char** argv, const ProgramInfo& info,
                                                             int& status);
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  Pc& pc() { return *pc_; }
  // Ends the run: standard output flushed, the last frame shown, the terminal let
  // go, `message` (when not empty) and any snapshot error on stderr, PC_SCREEN_OUT
  // written. Returns `status`. Only the first call does anything; the Pc stays
  // usable as memory until the session is destroyed.
  int finish(int status, const std::string& message);
  bool finished() const { return finished_; }

 private:
  ProgramSession() = default;
  std::string name_;
  std::unique_ptr<FrontEnd> frontend_;
  std::unique_ptr<Pc> pc_;
  bool finished_ = false;
};

// Inside a catch handler: the exit status of the way the program ended (its own
// end or Halt, the key script used up, a reset, a machine fault, any other
// exception), with the one line run_program prints for the last three. The one
// policy for every way a program body is left by an exception, in C++ programs
// and behind the C interface alike.
[[nodiscard]] int exit_status_of_current_exception(std::string& message);

}  // namespace pc
