#include "kbdemos/alt_keypad_handler.h"

#include "platform/machine/scan_codes.h"

namespace kbdemos {

namespace {

constexpr uint8_t kFirstKeypadScan = pc::scan::kKeypad7;   // 7 / Home
constexpr uint8_t kLastKeypadScan = pc::scan::kKeypadDot;  // . / Del
constexpr uint8_t kCodeOffset = 103;                       // 0x47 + 103 = 174

bool TakesKey(uint8_t scan, uint8_t shift_state) {
  return (shift_state & pc::shift::kAlt) != 0 && (shift_state & pc::shift::kLeftShift) == 0 &&
         scan < pc::scan::kRelease && scan >= kFirstKeypadScan && scan <= kLastKeypadScan;
}

// Stores the key word at the tail of the BIOS ring. When the ring is full the new
// key is dropped: advancing the tail onto the head would make the ring look empty
// and lose every key already waiting.
void StoreAtTail(pc::Machine& machine, uint16_t word) {
  pc::Memory& memory = machine.memory();
  uint16_t tail = memory.read16(BiosData(pc::bda::kKbdTail));
  uint16_t next = static_cast<uint16_t>(tail + 2);
  if (next >= pc::bda::kKbdBufferEnd) next = pc::bda::kKbdBufferStart;
  if (next == memory.read16(BiosData(pc::bda::kKbdHead))) return;
  memory.write16(BiosData(tail), word);
  memory.write16(BiosData(pc::bda::kKbdTail), next);
}

}  // namespace

void AltKeypadHandler(pc::Machine& machine, const KeyHook& hook, pc::Registers& regs) {
  machine.sti();
  bool flags = SaveFlags(machine);
  uint8_t scan = machine.in(pc::port::kKeyboardData);
  uint8_t shift_state = machine.memory().read8(BiosData(pc::bda::kShiftState));
  if (!TakesKey(scan, shift_state)) {
    RestoreFlags(machine, flags);
    ChainKeyInterrupt(machine, hook, regs);
    return;
  }
  AcknowledgeKeyboard(machine);
  StoreAtTail(machine, static_cast<uint16_t>((scan + kCodeOffset) << 8));
  // Until the BIOS sees Alt pressed again, further keypad keys are its own.
  machine.memory().write8(BiosData(pc::bda::kShiftState),
                          static_cast<uint8_t>(shift_state & ~pc::shift::kAlt));
  EndKeyInterrupt(machine, flags);
}

void LoadAltKeypadHandler(pc::Machine& machine, KeyHook& hook) {
  hook.Handler = machine.vectors().register_program(
      "AltKeypadHandler", [&machine, &hook](pc::Registers& regs) { AltKeypadHandler(machine, hook, regs); });
}

}  // namespace kbdemos
