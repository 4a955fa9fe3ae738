/*
 * Runs the shared sprite demo across the whole screen, using an XorPic that takes no window.
 */
#include "xorsprite/xorsprite2.h"

#include "xorsprite/xor_pic_screen.h"

namespace xorsprite2 {

void RunXorSprite2(pc::Pc& pc, XorSprite2& state) {
  pc::Graphics graphics(pc.machine);
  // The setup callback is empty because there is no window rectangle to store.
  xorsprite::RunSpriteDemo(
      pc, graphics, state.PicBuf, kXorSprite2Sweep, [] {},
      [&](int16_t X, int16_t Y) { XorPic(pc.machine.memory(), state.PicBuf, X, Y); });
}

}  // namespace xorsprite2
