#include "kbdemos/no_reboot_handler.h"

#include "platform/machine/scan_codes.h"

namespace kbdemos {

namespace {
constexpr uint8_t kDelScan = pc::scan::kDel;
}  // namespace

void NoRebootHandler(pc::Machine& machine, const KeyHook& hook, pc::Registers& regs) {
  machine.sti();
  bool flags = SaveFlags(machine);
  uint8_t byte = machine.in(pc::port::kKeyboardData);
  if ((byte & ~pc::scan::kRelease) != kDelScan) {
    RestoreFlags(machine, flags);
    ChainKeyInterrupt(machine, hook, regs);
    return;
  }
  AcknowledgeKeyboard(machine);
  // The grey Del comes as E0 53 / E0 D3, and the BIOS has already taken the E0.
  // With the Del byte gone it would fall on the next key instead: after the release
  // of Ctrl+Alt+Del that is the Alt release, read as the other Alt key, and Alt
  // would stay down. The prefix goes with the byte it belonged to.
  uint8_t flags3 = machine.memory().read8(BiosData(pc::bda::kKbdFlags3));
  machine.memory().write8(BiosData(pc::bda::kKbdFlags3), static_cast<uint8_t>(flags3 & ~pc::kbd3::kLastE0));
  EndKeyInterrupt(machine, flags);
}

void LoadNoRebootHandler(pc::Machine& machine, KeyHook& hook) {
  hook.Handler = machine.vectors().register_program(
      "NoRebootHandler", [&machine, &hook](pc::Registers& regs) { NoRebootHandler(machine, hook, regs); });
}

}  // namespace kbdemos
