#pragma once
#include "kbdemos/key_hook.h"
#include "kbdemos/trap.h"
#include "platform/pc.h"

namespace kbdemos {

// Everything noreboot keeps for its run; it outlives the exit chain.
struct NoRebootState {
  KeyHook hook;
  Trap trap;
};

// Lines are typed and echoed while Ctrl+Alt+Del is withheld from the BIOS; an
// empty line ends it.
void NoReboot(pc::Pc& pc, NoRebootState& state);

}  // namespace kbdemos
