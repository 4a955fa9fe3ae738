/*
 * Shapes the text cursor through the CRT controller's index and data ports, and sounds beeps that
 * block until their delay has passed.
 */
#include "platform/pc.h"
#include "screenlib/screenlib.h"

namespace screenlib {

void ScreenLib::CursorSize(uint16_t first, uint16_t last) {
  uint16_t port = machine_.bda16(pc::bda::kCrtcPort);
  machine_.out(port, 10);
  machine_.out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(first));
  machine_.out(port, 11);
  machine_.out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(last));
}

void ScreenLib::CursorOn() { CursorSize(12, 13); }
// 32 sets bit 5 of the cursor start register, which hides the cursor.
void ScreenLib::CursorOff() { CursorSize(32, 0); }

void ScreenLib::Tone(uint16_t hz, uint16_t ms) {
  console_.sound(hz);
  console_.delay(ms);
  console_.no_sound();
}

void ScreenLib::DoubleBeep() {
  Tone(640, 250);
  console_.delay(50);
  Tone(640, 250);
}

void ScreenLib::beep() { Tone(1000, 300); }

}  // namespace screenlib
