#pragma once
#include <array>
#include <cstdint>

#include "platform/pc.h"
#include "xorsprite/sprite_demo.h"

namespace xorsprite2 {

// xorsprite2's program-wide state: the picture.
struct XorSprite2 {
  std::array<uint8_t, xorsprite::kPicBufBytes> PicBuf{};
};

// The screen variant's demonstration: the whole screen, rows -1 to 201, columns
// -14 to 639.
inline constexpr xorsprite::SweepRange kXorSprite2Sweep{-1, 201, -14, 639};

void RunXorSprite2(pc::Pc& pc, XorSprite2& state);

}  // namespace xorsprite2
