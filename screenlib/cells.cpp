/*
 * Writes characters and attributes straight into text video memory as two-byte cells, character
 * first. Offsets outside the PageCount pages are dropped, so a bad position loses output instead
 * of touching other memory.
 */
#include "platform/pc.h"
#include "screenlib/screenlib.h"

namespace screenlib {

void ScreenLib::put_cell(int64_t offset, uint8_t ch, uint8_t attr) {
  if (offset < 0 || offset + 1 >= int64_t{PageCount} * int64_t{kPageBytes}) return;
  uint32_t at = ScreenOrigin.linear() + static_cast<uint32_t>(offset);
  machine_.memory().write8(at, ch);
  machine_.memory().write8(at + 1, attr);
}

void ScreenLib::Wrttxt(uint16_t x, uint16_t y, uint16_t attr, std::string_view s) {
  // Only the length is capped; nothing here stops a run at the end of its row.
  s = s.substr(0, 80);
  int64_t at = cell_offset(x, y);
  for (char c : s) {
    put_cell(at, static_cast<uint8_t>(c), static_cast<uint8_t>(attr));
    at += 2;
  }
}

void ScreenLib::Wrtchr(uint16_t x, uint16_t y, uint16_t attr, uint16_t ch) {
  put_cell(cell_offset(x, y), static_cast<uint8_t>(ch), static_cast<uint8_t>(attr));
}

void ScreenLib::Wrtatr(uint16_t x, uint16_t y, uint16_t attr, uint16_t n) {
  int64_t at = cell_offset(x, y);
  int64_t limit = int64_t{PageCount} * int64_t{kPageBytes};
  for (uint16_t i = 0; i < n; ++i, at += 2) {
    // Skips instead of stopping, because a negative start can still climb into range.
    if (at < 0 || at + 1 >= limit) continue;
    machine_.memory().write8(ScreenOrigin.linear() + static_cast<uint32_t>(at + 1),
                             static_cast<uint8_t>(attr));
  }
}

}  // namespace screenlib
