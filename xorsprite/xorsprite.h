#pragma once
#include <array>
#include <cstdint>

#include "platform/pc.h"
#include "xorsprite/sprite_demo.h"
#include "xorsprite/xor_pic_window.h"

namespace xorsprite {

// xorsprite's program-wide state: the picture and the window XorPic draws in.
struct XorSprite {
  std::array<uint8_t, kPicBufBytes> PicBuf{};
  XorWindowState Window;
};

// The window variant's demonstration: window (513, 10)-(639, 30), rows 10 to 41,
// columns -8 to 239.
inline constexpr SweepRange kXorSpriteSweep{10, 41, -8, 239};

void RunXorSprite(pc::Pc& pc, XorSprite& state);

}  // namespace xorsprite
