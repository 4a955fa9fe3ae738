/*
 * Puts a program's handler into the keyboard vector and takes it out again, and finishes
 * interrupts whose byte is not chained.
 */
#include "kbdemos/key_hook.h"

namespace kbdemos {

void InstallKeyHook(pc::Machine& machine, KeyHook& hook) {
  // A second install would save the handler as its own predecessor, and chaining would lead back
  // to it.
  hook.OldKeyVector = machine.vectors().get(pc::vec::kKeyboard);
  machine.vectors().set(pc::vec::kKeyboard, hook.Handler);
}

void RemoveKeyHook(pc::Machine& machine, const KeyHook& hook) {
  machine.vectors().set(pc::vec::kKeyboard, hook.OldKeyVector);
}

void AcknowledgeKeyboard(pc::Machine& machine) {
  uint8_t control = machine.in(pc::port::kSystemControl);
  machine.out(pc::port::kSystemControl, static_cast<uint8_t>(control | pc::port::kKeyboardAcknowledge));
  machine.out(pc::port::kSystemControl, control);
}

void EndKeyInterrupt(pc::Machine& machine, bool saved_flags) {
  RestoreFlags(machine, saved_flags);
  // RestoreFlags may just have enabled interrupts.
  machine.cli();
  machine.out(pc::port::kPicCommand, pc::Pic::kEndOfInterrupt);
}

}  // namespace kbdemos
