/*
 * Runs a key demo that hooks the keyboard and then reads keys until Esc. The interrupt handler
 * puts extended codes in the BIOS buffer, and the main loop takes them as a zero followed by the
 * code. AltKeypadName turns that second code into a label, while plain characters go to Echo.
 */
#include "kbdemos/morekeys.h"

#include <array>

#include "kbdemos/alt_keypad_handler.h"

namespace kbdemos {

namespace {

constexpr uint8_t kFirstAltKeypadCode = 174;
// Must stay in scan code order: keypad 7 has scan 71, 71 + 103 = 174, index 0; code 186 is index
// 12, the last.
constexpr std::array<const char*, 13> kAltKeypadNames = {
    "<Alt><Home>",   "<Alt><Up>",    "<Alt><PgUp>",     "<Alt><GreyMinus>", "<Alt><Left>",
    "<Alt><Center>", "<Alt><Right>", "<Alt><GreyPlus>", "<Alt><End>",       "<Alt><Down>",
    "<Alt><PgDn>",   "<Alt><Ins>",   "<Alt><Del>",
};

void ShowScreen(pc::Console& console) {
  console.clr_scr();
  console.write_line("KEYBOARD INTERRUPT DEMO \"More Keys\"");
  console.write_line("===================================");
  console.write_line();
  console.write("Press various keys and combinations.  ");
  console.write_line("The <Alt> plus keypad combinations");
  console.write("now work as printed in the appendix of ");
  console.write_line("the manual.  ALSO, the <Alt>+number");
  console.write("combinations are still available -- you ");
  console.write_line("must press <Alt><LeftShift>+number.");
  console.write_line("Hit <Esc> to end demo.");
  console.write_line();
}

void Echo(pc::Console& console, uint8_t code) {
  switch (code) {
    // Step back, blank the character and step back again, since a backspace alone only moves the
    // cursor.
    case 8: console.write("\b \b"); break;
    case 13: console.write_line(); break;
    case 27: break;
    default: console.write(static_cast<char>(code));
  }
}

}  // namespace

const char* AltKeypadName(uint8_t code) {
  if (code < kFirstAltKeypadCode || code >= kFirstAltKeypadCode + kAltKeypadNames.size()) return nullptr;
  return kAltKeypadNames[code - kFirstAltKeypadCode];
}

void MoreKeys(pc::Pc& pc, MoreKeysState& state) {
  LoadAltKeypadHandler(pc.machine, state.hook);
  InstallTrap(pc, state.trap, state.hook);
  pc::Console& console = pc.console;
  ShowScreen(console);
  uint8_t first = 0;
  do {
    uint8_t second = 0;
    first = static_cast<uint8_t>(console.read_key());
    // A zero with no key waiting behind it goes to Echo, so the second read is made only when a
    // key is there.
    if (first == 0 && console.key_pressed()) {
      second = static_cast<uint8_t>(console.read_key());
      if (const char* name = AltKeypadName(second)) console.write_line(name);
    } else {
      Echo(console, first);
    }
  } while (first != 27);
}

}  // namespace kbdemos
