#pragma once
#include "kbdemos/key_hook.h"

namespace kbdemos {

// noreboot's handler: every press and release of Del (scan 0x53, the keypad's .
// key too) is dropped before the BIOS sees it, so Ctrl+Alt+Del cannot restart the
// machine; every other byte is chained.
void NoRebootHandler(pc::Machine& machine, const KeyHook& hook, pc::Registers& regs);
void LoadNoRebootHandler(pc::Machine& machine, KeyHook& hook);

}  // namespace kbdemos
