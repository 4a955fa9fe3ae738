#pragma once
#include "kbdemos/key_hook.h"

namespace kbdemos {

// morekeys' handler: Alt (without Left Shift) plus one of the thirteen keypad keys
// becomes the extended code scan + 103 (174-186), stored in the BIOS buffer by the
// handler itself; everything else goes on to the previous handler.
void AltKeypadHandler(pc::Machine& machine, const KeyHook& hook, pc::Registers& regs);

// Registers the handler's code with the machine and records its address in
// hook.Handler, ready for InstallKeyHook.
void LoadAltKeypadHandler(pc::Machine& machine, KeyHook& hook);

}  // namespace kbdemos
