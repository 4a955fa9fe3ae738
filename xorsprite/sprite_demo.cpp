/*
 * Builds one small picture on screen, then sweeps it over a range, pairing the library's put with
 * the caller's XOR routine at each position.
 */
#include "xorsprite/sprite_demo.h"

#include <string>

namespace xorsprite {

void RunSpriteDemo(pc::Pc& pc, pc::Graphics& graphics, std::span<uint8_t> PicBuf, const SweepRange& range,
                   const std::function<void()>& prepare,
                   const std::function<void(int16_t X, int16_t Y)>& xor_pic) {
  if (graphics.set_mode(pc::GraphicsMode::cga_640x200) != pc::GraphicsStatus::ok) {
    pc.console.write_line("Graphics error: " + std::string(pc::graphics_status_text(graphics.status())));
    pc.runtime.halt(1);
  }
  graphics.set_text_cursor(1, 1);
  graphics.write_text("AB");
  graphics.set_colour(1);
  graphics.line(0, 7, 200, 7);
  // Both corners count, giving 14 by 8 pixels; grabbed before `prepare`, which may move the
  // window.
  graphics.get_picture(0, 0, 13, 7, PicBuf);
  prepare();
  // The int counters can step past a last value of 32767, where int16_t could never exceed it.
  for (int Y = range.y_first; Y <= range.y_last; ++Y) {
    for (int X = range.x_first; X <= range.x_last; ++X) {
      graphics.put_picture(static_cast<int16_t>(X), static_cast<int16_t>(Y), PicBuf);
      xor_pic(static_cast<int16_t>(X), static_cast<int16_t>(Y));
      // Tested after drawing, so a key already waiting still lets the first position be drawn.
      if (pc.console.key_pressed()) return;
    }
  }
}

}  // namespace xorsprite
