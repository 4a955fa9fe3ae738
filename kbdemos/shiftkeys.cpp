/*
 * Runs the shift-key demonstration: it loads the handler, sets the trap, draws the screen and then
 * keeps turning recorded shift presses into printed names. The loop has no exit of its own;
 * Ctrl-Break ends the program from inside a console call, and the trap's exit procedure then takes
 * the hook out.
 */
#include "kbdemos/shiftkeys.h"

#include "platform/machine/scan_codes.h"

namespace kbdemos {

namespace {

void ShowScreen(pc::Console& console) {
  console.clr_scr();
  console.write_line("   KEYBOARD INTERRUPT DEMO \"Shift Keys\"");
  console.write_line("   ====================================");
  console.write_line();
  console.write("   Press the various shift keys on the ");
  console.write_line("keyboard.  The normal \"KeyPressed\"");
  console.write("   function doesn't notice these keys.  ");
  console.write_line("But the new \"ShiftKeyPressed\"");
  console.write_line("   notices!  Hit <Ctrl><Break> to quit.");
}

}  // namespace

const char* ShiftKeyName(uint8_t scan) {
  switch (scan) {
    case pc::scan::kLeftShift: return "Left Shift";
    case pc::scan::kRightShift: return "Right Shift";
    case pc::scan::kCtrl: return "Control Shift";
    case pc::scan::kAlt: return "Alt Shift";
    case pc::scan::kNumLock: return "Num Lock";
    case pc::scan::kScrollLock: return "Scroll Lock";
    case pc::scan::kCapsLock: return "Caps Lock";
    default: return nullptr;
  }
}

void ShiftKeys(pc::Pc& pc, ShiftKeysState& state) {
  // The hook must be loaded first, because InstallTrap puts its handler into the keyboard vector.
  LoadShiftKeyHandler(pc.machine, state.hook, state.shift);
  InstallTrap(pc, state.trap, state.hook);
  pc::Console& console = pc.console;
  ShowScreen(console);
  for (;;) {
    // KeyPressed first: the shift flag is asked only while no key waits.
    while (!console.key_pressed() && !ShiftKeyPressed(pc.machine, state.shift)) {
    }
    while (console.key_pressed()) console.read_key();
    // An ordinary key also ends the wait; with no shift press recorded the code is 0, the name
    // nullptr, and nothing is written.
    if (const char* name = ShiftKeyName(LastShiftKey(pc.machine, state.shift))) console.write_line(name);
  }
}

}  // namespace kbdemos
