#pragma once
#include "kbdemos/key_hook.h"
#include "kbdemos/shift_key_handler.h"
#include "kbdemos/trap.h"
#include "platform/pc.h"

namespace kbdemos {

// Everything shiftkeys keeps for its run; it outlives the exit chain.
struct ShiftKeysState {
  KeyHook hook;
  Trap trap;
  ShiftKeyData shift;
};

// The line shiftkeys writes for a shift or lock key's scan code, nullptr for others.
const char* ShiftKeyName(uint8_t scan);

// Names every press of a shift or lock key; ordinary keys are swallowed. Only
// Ctrl-Break ends it.
void ShiftKeys(pc::Pc& pc, ShiftKeysState& state);

}  // namespace kbdemos
