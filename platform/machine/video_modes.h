#pragma once
#include <cstdint>

#include "platform/machine/adapter.h"

namespace pc {

// How a graphics mode keeps its pixels in video memory.
enum class PixelLayout {
  cga_banks,  // B800: even lines from offset 0, odd lines from 2000h, 80 bytes a line
  planes,     // A000 window onto four bit planes, one bit of each pixel in each plane
};

// A graphics mode the machine has: its BIOS number, resolution and colours.
struct GraphicsModeInfo {
  uint8_t mode;
  PixelLayout layout;
  int width;
  int height;
  int colours;
  int bits_per_pixel;  // in the memory: 2 in modes 4 and 5, 1 in mode 6 and in each plane
  int text_rows;       // rows of characters the BIOS counts in the mode
  int char_height;     // lines of the mode's character cell
};

// The mode's description, or nullptr for a text mode or a mode the machine lacks.
const GraphicsModeInfo* graphics_mode_info(uint8_t mode);

// Whether the BIOS of `adapter` can set `mode`: MDA only its text mode 7; CGA the
// text modes 0-3 and the graphics modes 4-6; EGA adds the 640x350 sixteen-colour
// mode 10h, VGA also the 640x480 sixteen-colour mode 12h.
bool adapter_has_mode(AdapterKind adapter, uint8_t mode);

// The adapter's graphics mode of the most pixels (12h, 10h or 6), or 0 when it
// has none (MDA).
uint8_t highest_graphics_mode(AdapterKind adapter);

}  // namespace pc
