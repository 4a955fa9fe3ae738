#include "kbdemos/trap.h"

namespace kbdemos {

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr uint16_t kBreakExitCode = 255;
}  // namespace

std::string HexByte(uint8_t value) { return {kHexDigits[value >> 4], kHexDigits[value & 0x0F]}; }

std::string HexWord(uint16_t value) {
  return HexByte(static_cast<uint8_t>(value >> 8)) + HexByte(static_cast<uint8_t>(value));
}

void InstallTrap(pc::Pc& pc, Trap& trap, KeyHook& hook) {
  pc.console.set_check_break(true);
  InstallKeyHook(pc.machine, hook);
  pc::FarPtr exit_proc =
      pc.runtime.register_exit_proc("TrapExitProc", [&pc, &trap, &hook] { TrapExitProc(pc, trap, hook); });
  trap.OldExitProc = pc.runtime.exit_proc();
  pc.runtime.set_exit_proc(exit_proc);
}

void TrapExitProc(pc::Pc& pc, const Trap& trap, const KeyHook& hook) {
  // The vector goes back before anything else can run, the report included.
  RemoveKeyHook(pc.machine, hook);
  uint16_t code = pc.runtime.exit_code();
  pc::FarPtr where = pc.runtime.error_addr();
  // A closed window is the person asking the program to stop, not a fault of
  // the program's: like a normal end it is not reported, and the exit status
  // (143) tells a script how the run ended.
  bool abnormal = (code != 0 || !where.is_nil()) && !pc.runtime.ended_by_host();
  if (abnormal) {
    // Opened anew, standard output goes through DOS and follows a redirection,
    // whatever the console did to the screen before.
    pc.dos.reopen_stdout();
    std::string report = "\a\r\n";
    if (code == kBreakExitCode) {
      report += "USER BREAK\r\n";
    } else {
      report += "Critical Error # " + HexWord(code) + "\r\n";
      report += "AT PROGRAM LOCATION " + HexWord(where.seg) + ":" + HexWord(where.off) + "\r\n";
    }
    pc.dos.write_stdout(report);
  }
  pc.runtime.set_exit_proc(trap.OldExitProc);
}

}  // namespace kbdemos
