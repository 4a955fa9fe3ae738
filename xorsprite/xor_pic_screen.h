#pragma once
#include <cstdint>
#include <span>

#include "platform/machine/memory.h"

namespace xorsprite2 {

// XORs `picture` (the graphics library's layout: width and height words, rows
// from the bottom up) onto the 640x200 two-colour screen at B800, with its
// bottom-left pixel at screen pixel (X, Y); drawing the same picture twice at the
// same place leaves the screen as it was.
//
// The routine works on whole bytes, each source byte shifted once into a 16-bit
// value whose high byte goes to the screen byte and whose low byte is carried
// into the next. It keeps to the screen's memory as its rules give: bytes past
// the end of a line and rows at or below 200 are not drawn; a picture partly
// left of the screen (-W < X < 0) keeps its memory address, so the part left of
// the screen shows at the right end of the line two rows higher.
void XorPic(pc::Memory& memory, std::span<const uint8_t> picture, int16_t X, int16_t Y);

}  // namespace xorsprite2
