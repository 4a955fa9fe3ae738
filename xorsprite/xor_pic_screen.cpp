#include "xorsprite/xor_pic_screen.h"

#include <algorithm>

#include "platform/graphics/picture_layout.h"

namespace xorsprite2 {

namespace {
constexpr uint32_t kScreen = 0xB8000;
constexpr uint32_t kOddBank = 0x2000;
}  // namespace

void XorPic(pc::Memory& memory, std::span<const uint8_t> picture, int16_t x_given, int16_t y_given) {
  std::optional<pc::PictureHeader> header = pc::read_picture_header(picture);
  if (!header) return;
  int W = header->width;
  int H = header->height;
  int X = x_given;
  int Y = y_given;
  if (X <= -W) return;
  // The end of row Y's row pair within its bank, from the Y given; the byte
  // offsets below count from the start of the bank without wrapping, so no
  // position, however far right, reaches into the other bank or past the screen.
  int limit = ((Y / 2) + 1) * 80;
  int bottom = X >= 0 ? 200 : 198;
  while (X < 0) {
    X += 640;
    Y -= 2;
  }
  if (Y < 0) return;
  int shift = 8 - (X % 8);
  int row_address = (Y / 2) * 80 + X / 8;
  int full = W / 8;
  auto last_mask = static_cast<uint8_t>(W % 8 ? 0xFF << (8 - W % 8) : 0);
  auto row_bytes = static_cast<int>(pc::picture_plane_row_bytes(header->width));
  // Only the rows the picture's bytes hold are read, whatever its header says.
  if (row_bytes > 0)
    H = std::min<int>(
        H, static_cast<int>((picture.size() - pc::kPictureHeaderBytes) / static_cast<size_t>(row_bytes)));
  if (H > Y) H = Y + 1;
  size_t source = pc::kPictureHeaderBytes;
  while (H > 0) {
    uint32_t bank = (Y & 1) ? kOddBank : 0;
    int destination = row_address;
    uint8_t carry = 0;
    auto draw = [&](uint8_t byte) {
      if (destination < limit && Y < bottom) {
        auto v = static_cast<uint16_t>(byte << shift);
        uint32_t at = kScreen + bank + static_cast<uint32_t>(destination);
        memory.write8(at, static_cast<uint8_t>(memory.read8(at) ^ (carry | (v >> 8))));
        carry = static_cast<uint8_t>(v);
      }
      ++destination;
    };
    for (int i = 0; i < full; ++i) draw(picture[source + static_cast<size_t>(i)]);
    if (last_mask != 0) draw(static_cast<uint8_t>(picture[source + static_cast<size_t>(full)] & last_mask));
    if (carry != 0 && destination < limit && Y < bottom) {
      uint32_t at = kScreen + bank + static_cast<uint32_t>(destination);
      memory.write8(at, static_cast<uint8_t>(memory.read8(at) ^ carry));
    }
    source += static_cast<size_t>(row_bytes);
    --Y;
    --H;
    if (Y & 1) {
      row_address -= 80;
      limit -= 80;
    }
  }
}

}  // namespace xorsprite2
