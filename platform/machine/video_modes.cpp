/*
 * Looks modes up in a fixed table and decides which of them an adapter can set.
 * highest_graphics_mode combines the two, so a mode needs both a table row and the adapter's
 * support to be picked.
 */
#include "platform/machine/video_modes.h"

namespace pc {

namespace {
constexpr GraphicsModeInfo kModes[] = {
    {0x04, PixelLayout::cga_banks, 320, 200, 4, 2, 25, 8},
    {0x05, PixelLayout::cga_banks, 320, 200, 4, 2, 25, 8},
    {0x06, PixelLayout::cga_banks, 640, 200, 2, 1, 25, 8},
    {0x10, PixelLayout::planes, 640, 350, 16, 1, 25, 14},
    {0x12, PixelLayout::planes, 640, 480, 16, 1, 30, 16},
};
}  // namespace

const GraphicsModeInfo* graphics_mode_info(uint8_t mode) {
  // Text modes (0-3 and 7), asked about at every look of a front-end, are no graphics mode.
  if (mode <= 3 || mode == 7) return nullptr;
  for (const GraphicsModeInfo& m : kModes) {
    if (m.mode == mode) return &m;
  }
  return nullptr;
}

bool adapter_has_mode(AdapterKind adapter, uint8_t mode) {
  switch (adapter) {
    case AdapterKind::mda: return mode == 7;
    case AdapterKind::cga: return mode <= 6;
    case AdapterKind::ega: return mode <= 6 || mode == 0x10;
    case AdapterKind::vga: return mode <= 6 || mode == 0x10 || mode == 0x12;
  }
  return false;
}

uint8_t highest_graphics_mode(AdapterKind adapter) {
  uint8_t best = 0;
  int best_pixels = 0;
  for (const GraphicsModeInfo& m : kModes) {
    // The comparison is strict, so the earlier of equal modes stays: on CGA mode 4 (64000 pixels)
    // holds against 5, then 6 wins with 128000. MDA matches no row and leaves 0.
    if (adapter_has_mode(adapter, m.mode) && m.width * m.height > best_pixels) {
      best = m.mode;
      best_pixels = m.width * m.height;
    }
  }
  return best;
}

}  // namespace pc
