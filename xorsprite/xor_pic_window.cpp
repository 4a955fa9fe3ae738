#include "xorsprite/xor_pic_window.h"

#include <algorithm>

#include "platform/graphics/picture_layout.h"
#include "xorsprite/screen_bytes.h"

namespace xorsprite {

namespace {

constexpr uint32_t kOddBank = 0x2000;

// Where the rows go: the absolute row of the first stored row and the rows to
// draw, the window's rows as far as they lie on the screen, and each row's
// first screen byte, shift, whole source bytes and mask of the last one.
struct Placement {
  int ay;
  int H;
  int top;
  int bottom;
  int first_byte;
  int shift;
  int full;
  uint8_t last_mask;
  int left_byte;  // bytes before it lie left of the window
  uint8_t left_mask;
};

// The rows, as the screen variant draws them, each cut to the window's bytes.
// Everything arrives by value, so that the writes to the screen's bytes cannot be
// taken for writes to these.
template <typename Screen>
void draw_rows(Screen screen, const uint8_t* source, size_t row_bytes, Placement p) {
  for (; p.H > 0; --p.H, --p.ay, source += row_bytes) {
    if (p.ay >= p.bottom || p.ay < p.top) continue;
    uint32_t row = ((p.ay & 1) ? kOddBank : 0) + static_cast<uint32_t>((p.ay / 2) * 80);
    int destination = p.first_byte;
    auto write = [&screen, &destination, row, p](uint8_t value) {
      if (destination < p.left_byte) return;
      if (destination == p.left_byte) value &= p.left_mask;
      screen.xor_byte(row + static_cast<uint32_t>(destination), value);
    };
    unsigned carry = 0;
    auto draw = [&](unsigned byte) {
      unsigned v = byte << p.shift;
      write(static_cast<uint8_t>(carry | (v >> 8)));
      carry = v & 0xFF;
      ++destination;
    };
    for (int i = 0; i < p.full; ++i) draw(source[i]);
    if (p.last_mask != 0) draw(source[p.full] & p.last_mask);
    if (carry != 0) write(static_cast<uint8_t>(carry));
  }
}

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
  if (X <= -W) return;
  Placement p{};
  // The window as far as it lies on the screen; for a window on the screen these
  // are its own edges.
  int left = std::max<int>(w.WinX1, 0);
  int right = std::min<int>(w.WinX2, 639);
  p.top = std::max<int>(w.WinY1, 0);
  p.bottom = std::min<int>(w.WinY2, 199) + 1;
  if (left > right || p.top >= p.bottom) return;
  if (Y < 0) return;
  int ax = X + w.WinX1;
  p.ay = Y + w.WinY1;
  if (ax > right) return;
  int width = ax + W > right + 1 ? right - ax + 1 : W;
  // The first screen byte and the shift, rounding toward the left so that a
  // start left of the screen (the window at its left edge, X < 0) works alike.
  p.first_byte = ax >> 3;
  p.shift = 8 - (ax & 7);
  p.full = width / 8;
  p.last_mask = static_cast<uint8_t>(width % 8 ? 0xFF << (8 - width % 8) : 0);
  // Bytes left of the window's first byte are not drawn, and that byte keeps its
  // pixels left of the window; with X >= 0 the picture starts inside the window
  // and neither applies.
  p.left_byte = left >> 3;
  p.left_mask = static_cast<uint8_t>(0xFF >> (left & 7));
  p.H = std::min(rows_held(picture, *header), Y + 1);
  const uint8_t* source = picture.data() + pc::kPictureHeaderBytes;
  size_t row_bytes = pc::picture_plane_row_bytes(header->width);
  with_screen(memory, [=](auto screen) { draw_rows(screen, source, row_bytes, p); });
}

}  // namespace xorsprite
