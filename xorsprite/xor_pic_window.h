#pragma once
#include <cstdint>
#include <span>

#include "platform/graphics/graphics.h"
#include "platform/machine/memory.h"

namespace xorsprite {

// The window the picture is drawn in, in screen pixels, corners included.
struct XorWindowState {
  int16_t WinX1 = 513;
  int16_t WinY1 = 10;
  int16_t WinX2 = 639;
  int16_t WinY2 = 30;
};

// XORs `picture` onto the 640x200 two-colour screen at B800 with its bottom-left
// pixel at (X, Y) counted from the window's top-left corner, cut to the window:
// the screen variant's byte-wide blit, with the width cut at the window's right
// edge and the rows kept between its top and bottom. A picture partly left of the
// window (-W < X < 0) is cut at the window's left edge, as the library's picture
// put cuts it, so that the XOR always covers exactly the pixels the put drew.
// Only bytes that hold pixels of the window (as far as it lies on the screen)
// are written.
void XorPic(pc::Memory& memory, const XorWindowState& window, std::span<const uint8_t> picture, int16_t X,
            int16_t Y);

// Stores the window for XorPic and sets the graphics library's window to the same
// rectangle, so that the library's put and XorPic cut alike.
void XorWindow(XorWindowState& window, pc::Graphics& graphics, int16_t X1, int16_t Y1, int16_t X2,
               int16_t Y2);

}  // namespace xorsprite
