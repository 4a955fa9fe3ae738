#pragma once
#include <cstdint>
#include <string>

#include "kbdemos/key_hook.h"
#include "platform/pc.h"

namespace kbdemos {

// The break and error trap shared by the keyboard demonstrations: it makes sure the
// keyboard vector is back on every way out and reports an abnormal end.
struct Trap {
  // The head of the exit chain that TrapExitProc displaced; put back when it runs.
  pc::FarPtr OldExitProc{};
};

// The first thing each demonstration does: Ctrl-Break check on, InstallKeyHook with
// hook.Handler, TrapExitProc at the head of the exit chain.
void InstallTrap(pc::Pc& pc, Trap& trap, KeyHook& hook);

// Runs once, at the end of the program, from the run-time's exit chain.
void TrapExitProc(pc::Pc& pc, const Trap& trap, const KeyHook& hook);

// Two and four upper-case hexadecimal digits.
std::string HexByte(uint8_t value);
std::string HexWord(uint16_t value);

}  // namespace kbdemos
