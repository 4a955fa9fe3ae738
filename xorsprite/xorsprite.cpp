/*
 * Runs the shared sprite demo with its XOR drawing cut to a window.
 */
#include "xorsprite/xorsprite.h"

namespace xorsprite {

void RunXorSprite(pc::Pc& pc, XorSprite& state) {
  pc::Graphics graphics(pc.machine);
  // X counts from the window's left edge, so 126 is the last visible column (513 + 126 = 639).
  RunSpriteDemo(
      pc, graphics, state.PicBuf, kXorSpriteSweep,
      [&] { XorWindow(state.Window, graphics, 513, 10, 639, 30); },
      [&](int16_t X, int16_t Y) { XorPic(pc.machine.memory(), state.Window, state.PicBuf, X, Y); });
}

}  // namespace xorsprite
