#include "kbdemos/key_hook.h"

namespace kbdemos {

void InstallKeyHook(pc::Machine& machine, KeyHook& hook) {
  hook.OldKeyVector = machine.vectors().get(9);
  machine.vectors().set(9, hook.Handler);
}

void RemoveKeyHook(pc::Machine& machine, const KeyHook& hook) { machine.vectors().set(9, hook.OldKeyVector); }

void AcknowledgeKeyboard(pc::Machine& machine) {
  uint8_t control = machine.in(kKeyboardAckPort);
  machine.out(kKeyboardAckPort, static_cast<uint8_t>(control | 0x80));
  machine.out(kKeyboardAckPort, control);
}

void EndKeyInterrupt(pc::Machine& machine, bool saved_flags) {
  RestoreFlags(machine, saved_flags);
  machine.cli();
  machine.out(kPicCommandPort, kEndOfInterrupt);
}

}  // namespace kbdemos
