#pragma once
#include <cstdint>
#include <span>

#include "platform/graphics/picture_layout.h"
#include "platform/machine/memory.h"

namespace xorsprite {

// The 16 KB of the two-colour screen at B800 as the blit writes them. Where the
// memory there is plain they are written through a pointer, as the PC's own
// routine did (DirectScreen); where something watches it, byte by byte through
// the memory, so that the watch sees every write (WatchedScreen). Either way an
// offset past the 16 KB is never written.
inline constexpr uint32_t kScreenBase = 0xB8000;
inline constexpr uint32_t kScreenBytes = 0x4000;

//
// The blits keep their offsets below kScreenBytes themselves; xor_byte trusts them.
struct DirectScreen {
  uint8_t* bytes;
  void xor_byte(uint32_t offset, uint8_t value) const { bytes[offset] ^= value; }
};

struct WatchedScreen {
  pc::Memory& memory;
  void xor_byte(uint32_t offset, uint8_t value) const {
    memory.write8(kScreenBase + offset, static_cast<uint8_t>(memory.read8(kScreenBase + offset) ^ value));
  }
};

// Runs `blit` on the screen in whichever of the two ways the memory allows.
template <typename Blit>
void with_screen(pc::Memory& memory, Blit blit) {
  std::span<uint8_t> direct = memory.writable(kScreenBase, kScreenBytes);
  if (!direct.empty())
    blit(DirectScreen{direct.data()});
  else
    blit(WatchedScreen{memory});
}

// The rows of `picture` that its bytes hold: its height, or fewer when the bytes
// end before the header's last row.
inline int rows_held(std::span<const uint8_t> picture, const pc::PictureHeader& header) {
  size_t row_bytes = pc::picture_row_bytes(header);
  if (pc::picture_bytes(header) <= picture.size() || row_bytes == 0) return header.height;
  return static_cast<int>((picture.size() - pc::kPictureHeaderBytes) / row_bytes);
}

}  // namespace xorsprite
