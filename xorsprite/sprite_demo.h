#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "platform/graphics/graphics.h"
#include "platform/pc.h"

namespace xorsprite {

// The picture buffer of both programs.
inline constexpr size_t kPicBufBytes = 16386;

// The positions a demonstration visits: rows Y (the outer loop), and within each
// row the columns X, both ends included.
struct SweepRange {
  int16_t y_first, y_last;
  int16_t x_first, x_last;
};

// The demonstration loop both programs share: the 640x200 two-colour mode, "AB"
// at the top left and a line under it, that corner grabbed into `PicBuf`; then
// `prepare` (xorsprite sets its window there), and at every position of `range`
// the library's picture put and then `xor_pic`, ending at once (exit code 0,
// the key left unread) when a key is waiting. An adapter without the mode
// (monochrome) is reported in one line, exit code 1.
void RunSpriteDemo(pc::Pc& pc, pc::Graphics& graphics, std::span<uint8_t> PicBuf, const SweepRange& range,
                   const std::function<void()>& prepare,
                   const std::function<void(int16_t X, int16_t Y)>& xor_pic);

}  // namespace xorsprite
