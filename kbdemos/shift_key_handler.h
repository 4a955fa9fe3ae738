#pragma once
#include <cstdint>

#include "kbdemos/key_hook.h"

namespace kbdemos {

// What shiftkeys' handler shares with its main program. The program reads them only
// through ShiftKeyPressed and LastShiftKey.
struct ShiftKeyData {
  // 1 while the most recent keyboard byte was the press of a shift or lock key.
  uint8_t ShiftKeyFlag = 0;
  // The scan code of the latest such press nobody has collected, else 0.
  uint8_t LastShiftScan = 0;
};

// shiftkeys' handler: notes presses of the shift and lock keys, which give no key
// code, and always chains.
void ShiftKeyHandler(pc::Machine& machine, const KeyHook& hook, ShiftKeyData& data, pc::Registers& regs);
void LoadShiftKeyHandler(pc::Machine& machine, KeyHook& hook, ShiftKeyData& data);

// Copy and clear with interrupts disabled, so that a byte arriving in between is
// not lost.
bool ShiftKeyPressed(pc::Machine& machine, ShiftKeyData& data);
uint8_t LastShiftKey(pc::Machine& machine, ShiftKeyData& data);

}  // namespace kbdemos
