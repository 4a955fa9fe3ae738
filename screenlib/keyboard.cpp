/*
 * Reads keys and shift flags through the BIOS keyboard service and keeps the lock indicators on
 * row 25 current. WaitKey redraws them through ShowStatus until a key is ready, then takes it with
 * GetKey. ReportError waits through WaitKey too, so the indicators stay live under a message.
 */
#include "platform/pc.h"
#include "screenlib/key_codes.h"
#include "screenlib/screenlib.h"

namespace screenlib {

uint16_t ScreenLib::BiosKey(uint16_t fn) {
  if (fn > 2) {
    ReportError("Invalid parameter in call to BiosKey function");
    return 0;
  }
  pc::Registers regs;
  regs.set_ah(static_cast<uint8_t>(fn));
  machine_.intr(pc::vec::kKeyboardService, regs);
  switch (fn) {
    case 0: return regs.ax;
    case 1: return regs.flags;
    default: return regs.al();
  }
}

uint16_t ScreenLib::GetKey() {
  uint16_t w = BiosKey(0);
  uint8_t ch = static_cast<uint8_t>(w);
  // F1 arrives as 0x3B00: the character is 0 and the scan code 59, giving 315.
  return ch != 0 ? ch : static_cast<uint16_t>(256 + (w >> 8));
}

uint16_t ScreenLib::WaitKey() {
  for (;;) {
    while (!console_.key_pressed()) ShowStatus();
    uint16_t k = GetKey();
    // Ins is swallowed here; its effect reaches callers through InsertOn, which ShowStatus sets.
    if (k != key::kIns) return k;
  }
}

void ScreenLib::ShowStatus() {
  uint16_t flags = BiosKey(2);
  if (flags == LastLockFlags) return;
  struct Indicator {
    uint8_t bit;
    uint16_t column;
    std::string_view text;
  };
  static constexpr Indicator kIndicators[] = {
      {pc::shift::kCapsLock, 56, " CAPS "},
      {pc::shift::kNumLock, 63, " NUM "},
      {pc::shift::kInsert, 69, " INS "},
      {pc::shift::kScrollLock, 75, " SCL "},
  };
  InsertOn = (flags & pc::shift::kInsert) != 0;
  for (const Indicator& ind : kIndicators) {
    if (flags & ind.bit)
      Wrttxt(ind.column, 25, Reverse, ind.text);
    else
      Wrttxt(ind.column, 25, 7, Space(static_cast<uint16_t>(ind.text.size())));
  }
  LastLockFlags = flags;
}

void ScreenLib::ReportError(std::string_view msg) {
  // Starting at column 8, 46 characters end at column 53, inside the 55 columns cleared
  // afterwards.
  msg = msg.substr(0, 46);
  CursorOff();
  DoubleBeep();
  Wrttxt(1, 25, 240, "ERROR:");
  Wrttxt(8, 25, 15, msg);
  while (WaitKey() != key::kEsc) {
  }
  Scroll(6, 1, 25, 55, 25, 0, 7);
  CursorOn();
}

}  // namespace screenlib
