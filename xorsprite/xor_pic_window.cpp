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
  // The stored rows k from `skipped` to below `rows` lie in the window's rows
  // (stored row k on screen row ay - k).
  int skipped;
  int rows;
  int first_byte;
  int shift;
  int full;
  uint8_t last_mask;
  int left_byte;  // bytes before it lie left of the window
  uint8_t left_mask;
};

// The rows, as the screen variant draws them, each cut to the window's bytes.
// Everything the loop needs is a local value: a write to a screen byte could be
// any byte, and the compiler would read again whatever lives in memory after
// each one.
//
// The byte written for source byte i (and for the spill after the last) is
// first_byte + i. Those left of the window's first byte are not written, and
// that byte keeps its pixels left of the window; the same bytes of every row are
// cut so, and only when the picture starts left of the window. The width was
// cut at the window's right edge, so no byte lies right of it and the spill
// there is 0.
template <typename Screen>
void draw_rows(Screen screen, const uint8_t* source, size_t row_bytes, const Placement p) {
  const int full = p.full;
  const int bytes = full + (p.last_mask != 0 ? 1 : 0);
  const unsigned shift = static_cast<unsigned>(p.shift);
  const unsigned last_mask = p.last_mask;
  const int first_byte = p.first_byte;
  // The first source byte whose screen byte is drawn, and the mask of that byte.
  const int first_drawn = std::max(0, p.left_byte - first_byte);
  const unsigned first_mask = first_byte + first_drawn == p.left_byte ? p.left_mask : 0xFF;
  auto source_byte = [full, last_mask](const uint8_t* row, int i) {
    return i == full ? row[i] & last_mask : unsigned{row[i]};
  };
  source += static_cast<size_t>(p.skipped) * row_bytes;
  for (int k = p.skipped, ay = p.ay - p.skipped; k < p.rows; ++k, --ay, source += row_bytes) {
    uint32_t at = ((ay & 1) ? kOddBank : 0) + static_cast<uint32_t>((ay / 2) * 80 + first_byte);
    // The carry into the first drawn byte comes from the source byte before it.
    unsigned carry =
        first_drawn > 0 && first_drawn <= bytes ? (source_byte(source, first_drawn - 1) << shift) & 0xFF : 0;
    unsigned mask = first_mask;
    for (int i = first_drawn; i < bytes; ++i) {
      unsigned v = source_byte(source, i) << shift;
      screen.xor_byte(at + static_cast<uint32_t>(i), static_cast<uint8_t>((carry | (v >> 8)) & mask));
      carry = v & 0xFF;
      mask = 0xFF;
    }
    if (carry != 0 && bytes >= first_drawn)
      screen.xor_byte(at + static_cast<uint32_t>(bytes), static_cast<uint8_t>(carry & mask));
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
  int top = std::max<int>(w.WinY1, 0);
  int bottom = std::min<int>(w.WinY2, 199) + 1;
  if (left > right || top >= bottom) return;
  if (Y < 0) return;
  int ax = X + w.WinX1;
  p.ay = Y + w.WinY1;
  if (ax > right) return;
  int H = std::min(rows_held(picture, *header), Y + 1);
  p.skipped = std::max(0, p.ay - (bottom - 1));
  p.rows = std::min(H, p.ay - top + 1);
  if (p.skipped >= p.rows) return;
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
  const uint8_t* source = picture.data() + pc::kPictureHeaderBytes;
  size_t row_bytes = pc::picture_plane_row_bytes(header->width);
  with_screen(memory, [=](auto screen) { draw_rows(screen, source, row_bytes, p); });
}

}  // namespace xorsprite
