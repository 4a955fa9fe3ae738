#pragma once
#include <cstdint>

#include "platform/machine/machine.h"

namespace kbdemos {

// The keyboard hook of one program: where its handler's code lives and the vector 9
// it displaced. OldKeyVector is written once by InstallKeyHook and read by the
// chaining handler and by RemoveKeyHook.
struct KeyHook {
  pc::FarPtr Handler{};
  pc::FarPtr OldKeyVector{};
};

// Linear address of a byte of the BIOS data area, 0040:off.
constexpr uint32_t BiosData(uint16_t off) { return (uint32_t{pc::bda::kSegment} << 4) + off; }

// Saves vector 9 in OldKeyVector and points it at hook.Handler.
void InstallKeyHook(pc::Machine& machine, KeyHook& hook);
// Puts OldKeyVector back into vector 9, whoever stands there now.
void RemoveKeyHook(pc::Machine& machine, const KeyHook& hook);

// The interrupt flag as PUSHF saw it; RestoreFlags is the POPF.
inline bool SaveFlags(pc::Machine& machine) { return machine.interrupts_enabled(); }
inline void RestoreFlags(pc::Machine& machine, bool interrupts_enabled) {
  if (interrupts_enabled)
    machine.sti();
  else
    machine.cli();
}

// Hands the interrupt to the previous handler with the registers it arrived with.
// It returns straight to the interrupted program, so the caller must do nothing
// after this.
inline void ChainKeyInterrupt(pc::Machine& machine, const KeyHook& hook, pc::Registers& regs) {
  machine.vectors().call(hook.OldKeyVector, regs);
}

// A consumed byte must still be taken off the keyboard, or it sends nothing more:
// pulse bit 7 of port 0x61 and put the port back as it was.
void AcknowledgeKeyboard(pc::Machine& machine);
// The last step of a consumed interrupt: interrupts off, end of interrupt to the
// controller so that the next byte can be delivered.
void EndKeyInterrupt(pc::Machine& machine, bool saved_flags);

}  // namespace kbdemos
