#include "xorsprite/xor_pic_screen.h"

#include <algorithm>

#include "platform/graphics/picture_layout.h"
#include "xorsprite/screen_bytes.h"

namespace xorsprite2 {

namespace {

constexpr uint32_t kOddBank = 0x2000;

// Where the rows go, as steps 2 to 8 of the blit leave it.
struct Placement {
  int Y;            // the row of the first stored row, moved up 2 a wrap
  int H;            // rows to draw
  int bottom;       // rows from here on are not drawn
  int limit;        // end of row Y's row pair within its bank, for the Y given
  int row_address;  // within the bank
  int shift;
  int full;
  uint8_t last_mask;
};

// Rows of a picture two bytes wide (9 to 16 pixels, as the demonstration's
// 14), with `Drawn` of its bytes on the screen and the spill drawn or not: the
// row's shifted bytes as one word, every row the same straight run of code.
template <int Drawn, bool Spill, typename Screen>
void draw_two_byte_rows(Screen screen, const uint8_t* source, size_t row_bytes, const Placement p) {
  const unsigned shift = static_cast<unsigned>(p.shift);
  const unsigned last_mask = p.last_mask;
  int Y = p.Y;
  int row_address = p.row_address;
  for (int H = p.H; H > 0; --H, source += row_bytes) {
    if (Y < p.bottom) {
      uint32_t at = ((Y & 1) ? kOddBank : 0) + static_cast<uint32_t>(row_address);
      unsigned word = (unsigned{source[0]} << 8 | (source[1] & last_mask)) << shift;
      screen.xor_byte(at, static_cast<uint8_t>(word >> 16));
      if constexpr (Drawn == 2) screen.xor_byte(at + 1, static_cast<uint8_t>(word >> 8));
      if constexpr (Spill) {
        if (static_cast<uint8_t>(word) != 0) screen.xor_byte(at + 2, static_cast<uint8_t>(word));
      }
    }
    --Y;
    if (Y & 1) row_address -= 80;
  }
}

// The rows, each source byte shifted once into a 16-bit value: its high byte with
// the carry of the one before goes to the screen byte, its low byte is carried on,
// and the carry left at the end goes into the byte after. Everything the loop
// needs is a local value: a write to a screen byte could be any byte, and the
// compiler would read again whatever lives in memory after each one.
//
// A row's limit and its address move down together, so the bytes of a row that
// pass the limit test are the same for every row, and so is whether the spill
// does. A drawn row lies above the bottom (row 199 at most), where the limit is
// at most 8000 within the bank, so no write reaches past the 16 KB of the screen.
template <typename Screen>
void draw_rows(Screen screen, const uint8_t* source, size_t row_bytes, const Placement p) {
  const int full = p.full;
  const int bytes = full + (p.last_mask != 0 ? 1 : 0);
  const unsigned shift = static_cast<unsigned>(p.shift);
  const unsigned last_mask = p.last_mask;
  const int room = p.limit - p.row_address;
  const int drawn = std::min(bytes, room);
  const bool spill = drawn == bytes && bytes < room;
  if (bytes == 2 && full == 1) {
    if (drawn <= 0) return;  // the rows start past their limit: nothing of them is drawn
    if (drawn == 1) return draw_two_byte_rows<1, false>(screen, source, row_bytes, p);
    if (spill) return draw_two_byte_rows<2, true>(screen, source, row_bytes, p);
    return draw_two_byte_rows<2, false>(screen, source, row_bytes, p);
  }
  int Y = p.Y;
  int row_address = p.row_address;
  for (int H = p.H; H > 0; --H, source += row_bytes) {
    if (Y < p.bottom) {
      uint32_t at = ((Y & 1) ? kOddBank : 0) + static_cast<uint32_t>(row_address);
      unsigned carry = 0;
      for (int i = 0; i < drawn; ++i) {
        unsigned byte = source[i];
        if (i == full) byte &= last_mask;
        unsigned v = byte << shift;
        screen.xor_byte(at + static_cast<uint32_t>(i), static_cast<uint8_t>(carry | (v >> 8)));
        carry = v & 0xFF;
      }
      // The bits that spill into the byte after the last.
      if (spill && carry != 0)
        screen.xor_byte(at + static_cast<uint32_t>(drawn), static_cast<uint8_t>(carry));
    }
    --Y;
    if (Y & 1) row_address -= 80;
  }
}

}  // namespace

void XorPic(pc::Memory& memory, std::span<const uint8_t> picture, int16_t x_given, int16_t y_given) {
  std::optional<pc::PictureHeader> header = pc::read_picture_header(picture);
  if (!header) return;
  int W = header->width;
  int X = x_given;
  int Y = y_given;
  if (X <= -W) return;
  Placement p{};
  p.H = xorsprite::rows_held(picture, *header);
  // The byte offsets count from the start of the bank without wrapping, so no
  // position, however far right, reaches into the other bank or past the screen.
  p.limit = ((Y / 2) + 1) * 80;
  p.bottom = X >= 0 ? 200 : 198;
  while (X < 0) {
    X += 640;
    Y -= 2;
  }
  if (Y < 0) return;
  p.Y = Y;
  p.shift = 8 - (X % 8);
  p.row_address = (Y / 2) * 80 + X / 8;
  p.full = W / 8;
  p.last_mask = static_cast<uint8_t>(W % 8 ? 0xFF << (8 - W % 8) : 0);
  if (p.H > Y) p.H = Y + 1;
  const uint8_t* source = picture.data() + pc::kPictureHeaderBytes;
  size_t row_bytes = pc::picture_plane_row_bytes(header->width);
  xorsprite::with_screen(memory, [=](auto screen) { draw_rows(screen, source, row_bytes, p); });
}

}  // namespace xorsprite2
