#include "kbdemos/shift_key_handler.h"

#include "platform/machine/scan_codes.h"

namespace kbdemos {

namespace {

// Press codes of Left Shift, Right Shift, Ctrl, Alt, Num Lock, Scroll Lock, Caps Lock.
bool IsShiftPress(uint8_t byte) {
  switch (byte) {
    case pc::scan::kLeftShift:
    case pc::scan::kRightShift:
    case pc::scan::kCtrl:
    case pc::scan::kAlt:
    case pc::scan::kNumLock:
    case pc::scan::kScrollLock:
    case pc::scan::kCapsLock: return true;
    default: return false;
  }
}

}  // namespace

void ShiftKeyHandler(pc::Machine& machine, const KeyHook& hook, ShiftKeyData& data, pc::Registers& regs) {
  // Interrupts stay disabled as the hardware delivered them: the flag and the scan
  // code are written as one step as far as the main program can tell.
  bool flags = SaveFlags(machine);
  uint8_t byte = machine.in(pc::port::kKeyboardData);
  // An E0 prefix is a byte like any other; the byte after it is judged by itself.
  if (IsShiftPress(byte)) {
    data.ShiftKeyFlag = 1;
    data.LastShiftScan = byte;
  } else {
    data.ShiftKeyFlag = 0;
  }
  RestoreFlags(machine, flags);
  ChainKeyInterrupt(machine, hook, regs);
}

void LoadShiftKeyHandler(pc::Machine& machine, KeyHook& hook, ShiftKeyData& data) {
  hook.Handler = machine.vectors().register_program(
      "ShiftKeyHandler",
      [&machine, &hook, &data](pc::Registers& regs) { ShiftKeyHandler(machine, hook, data, regs); });
}

bool ShiftKeyPressed(pc::Machine& machine, ShiftKeyData& data) {
  machine.cli();
  uint8_t copy = data.ShiftKeyFlag;
  data.ShiftKeyFlag = 0;
  machine.sti();
  return copy == 1;
}

uint8_t LastShiftKey(pc::Machine& machine, ShiftKeyData& data) {
  machine.cli();
  uint8_t copy = data.LastShiftScan;
  data.LastShiftScan = 0;
  machine.sti();
  return copy;
}

}  // namespace kbdemos
