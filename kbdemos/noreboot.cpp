/*
 * Echoes typed lines while the hooked keyboard handler drops the Del key, until an empty line ends
 * the loop.
 */
#include "kbdemos/noreboot.h"

#include "kbdemos/no_reboot_handler.h"

namespace kbdemos {

namespace {

// The line variable holds 80 characters; the rest of a longer typed line is lost.
constexpr size_t kLineLength = 80;

void ShowScreen(pc::Console& console) {
  console.clr_scr();
  console.write_line("KEYBOARD INTERRUPT DEMO \"REBOOT PROHIBITED\"");
  console.write_line("===========================================");
  console.write_line();
  console.write("IF SideKick is not loaded, you ");
  console.write_line("cannot reboot from within");
  console.write("this program.  Try it!  You can ");
  console.write_line("enter text, but you cannot");
  console.write_line("reboot.  Enter a blank line to quit.");
  console.write_line();
}

}  // namespace

void NoReboot(pc::Pc& pc, NoRebootState& state) {
  // Fills hook.Handler, so it has to run before InstallTrap is given the hook.
  LoadNoRebootHandler(pc.machine, state.hook);
  InstallTrap(pc, state.trap, state.hook);
  pc::Console& console = pc.console;
  ShowScreen(console);
  std::string line;
  do {
    line = console.read_line();
    // Cut before the echo, so a line of 100 characters shows its first 80; the cut never empties a
    // line and so cannot end the loop.
    if (line.size() > kLineLength) line.resize(kLineLength);
    console.write_line(line);
  } while (!line.empty());
}

}  // namespace kbdemos
