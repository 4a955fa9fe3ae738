#pragma once
#include "kbdemos/key_hook.h"
#include "kbdemos/trap.h"
#include "platform/pc.h"

namespace kbdemos {

// Everything morekeys keeps for its run. It must outlive the run-time's exit chain,
// which runs TrapExitProc after MoreKeys has returned.
struct MoreKeysState {
  KeyHook hook;
  Trap trap;
};

// The name morekeys writes for an extended code, nullptr for codes it ignores.
const char* AltKeypadName(uint8_t code);

// Alt plus the keypad keys become thirteen new key codes; typing is echoed; Esc ends.
void MoreKeys(pc::Pc& pc, MoreKeysState& state);

}  // namespace kbdemos
