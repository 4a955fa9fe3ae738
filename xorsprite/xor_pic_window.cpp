#include "xorsprite/xor_pic_window.h"

#include <algorithm>

#include "platform/graphics/picture_layout.h"

namespace xorsprite {

namespace {
constexpr uint32_t kScreen = 0xB8000;
constexpr uint32_t kOddBank = 0x2000;
}  // namespace

void XorWindow(XorWindowState& window, pc::Graphics& graphics, int16_t X1, int16_t Y1, int16_t X2,
               int16_t Y2) {
  window = XorWindowState{X1, Y1, X2, Y2};
  graphics.set_window(X1, Y1, X2, Y2);
}

void XorPic(pc::Memory& memory, const XorWindowState& w, std::span<const uint8_t> picture, int16_t X,
            int16_t Y) {
  std::optional<pc::PictureHeader> header = pc::read_picture_header(picture);
  if (!header) return;
  int W = header->width;
  int H = header->height;
  if (X <= -W) return;
  // The window as far as it lies on the screen; for a window on the screen these
  // are its own edges.
  int left = std::max<int>(w.WinX1, 0);
  int right = std::min<int>(w.WinX2, 639);
  int top = std::max<int>(w.WinY1, 0);
  int bottom = std::min<int>(w.WinY2, 199) + 1;
  if (left > right || top >= bottom) return;
  if (Y < 0) return;
  int ax = X + w.WinX1;
  int ay = Y + w.WinY1;
  if (ax > right) return;
  int width = ax + W > right + 1 ? right - ax + 1 : W;
  // The first screen byte and the shift, rounding toward the left so that a
  // start left of the screen (the window at its left edge, X < 0) works alike.
  int first_byte = ax >> 3;
  int shift = 8 - (ax & 7);
  int full = width / 8;
  auto last_mask = static_cast<uint8_t>(width % 8 ? 0xFF << (8 - width % 8) : 0);
  // Bytes left of the window's first byte are not drawn, and that byte keeps the
  // pixels left of the window; with X >= 0 the picture starts inside the window
  // and neither applies.
  int left_byte = left >> 3;
  auto left_mask = static_cast<uint8_t>(0xFF >> (left & 7));
  auto row_bytes = static_cast<int>(pc::picture_plane_row_bytes(header->width));
  if (row_bytes > 0)
    H = std::min<int>(
        H, static_cast<int>((picture.size() - pc::kPictureHeaderBytes) / static_cast<size_t>(row_bytes)));
  if (H > Y) H = Y + 1;
  size_t source = pc::kPictureHeaderBytes;
  for (; H > 0; --H, --ay, source += static_cast<size_t>(row_bytes)) {
    if (ay >= bottom || ay < top) continue;
    uint32_t row = kScreen + ((ay & 1) ? kOddBank : 0) + static_cast<uint32_t>((ay / 2) * 80);
    int destination = first_byte;
    auto write = [&](uint8_t value) {
      if (destination < left_byte) return;
      if (destination == left_byte) value &= left_mask;
      uint32_t at = row + static_cast<uint32_t>(destination);
      memory.write8(at, static_cast<uint8_t>(memory.read8(at) ^ value));
    };
    uint8_t carry = 0;
    auto draw = [&](uint8_t byte) {
      auto v = static_cast<uint16_t>(byte << shift);
      write(static_cast<uint8_t>(carry | (v >> 8)));
      carry = static_cast<uint8_t>(v);
      ++destination;
    };
    for (int i = 0; i < full; ++i) draw(picture[source + static_cast<size_t>(i)]);
    if (last_mask != 0) draw(static_cast<uint8_t>(picture[source + static_cast<size_t>(full)] & last_mask));
    if (carry != 0) write(carry);
  }
}

}  // namespace xorsprite
