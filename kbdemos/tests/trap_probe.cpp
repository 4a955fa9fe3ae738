// A program for the tests that installs the trap and then ends abnormally without
// Ctrl-Break: "divide" divides by zero, "halt [CODE]" stops itself with exit code
// CODE (7 unless given).
#include <string>

#include "kbdemos/no_reboot_handler.h"
#include "kbdemos/noreboot.h"
#include "kbdemos/trap.h"

int main(int argc, char** argv) {
  kbdemos::NoRebootState state;
  std::string how = argc > 1 ? argv[1] : "divide";
  return pc::run_program(argc, argv, {"trap_probe"}, [&](pc::Pc& pc) {
    kbdemos::LoadNoRebootHandler(pc.machine, state.hook);
    kbdemos::InstallTrap(pc, state.trap, state.hook);
    if (how == "halt") pc.runtime.halt(static_cast<uint16_t>(argc > 2 ? std::stoi(argv[2]) : 7));
    volatile int divisor = 0;
    pc.console.write_int(pc::checked_div(pc.runtime, 1, static_cast<int>(divisor)));
  });
}
