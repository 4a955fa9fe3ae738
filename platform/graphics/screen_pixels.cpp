/*
 * Turns a pixel position into a byte address and a bit, then changes or reads that one pixel
 * through machine memory. In the planar modes the constructor leaves all four planes writable in
 * write mode 2, and put relies on that state between calls.
 */
#include "platform/graphics/screen_pixels.h"

namespace pc {

namespace gc = graphics_controller;

namespace {
constexpr uint32_t kCgaBase = 0xB8000;
constexpr uint32_t kCgaOddBank = 0x2000;
}  // namespace

ScreenPixels::ScreenPixels(Machine& machine, const GraphicsModeInfo& mode)
    : machine_(machine), mode_(mode), planes_(mode.layout == PixelLayout::planes) {
  if (!planes_) return;
  machine_.ports().out(port::kSequencerIndex, sequencer::kMapMask);
  machine_.ports().out(port::kSequencerData, 0x0F);
  graphics_register(gc::kDataRotate, 0x00);
  graphics_register(gc::kMode, 0x02);
}

ScreenPixels::~ScreenPixels() {
  if (!planes_) return;
  graphics_register(gc::kMode, 0x00);
  graphics_register(gc::kBitMask, 0xFF);
  graphics_register(gc::kReadMapSelect, 0x00);
}

void ScreenPixels::graphics_register(int reg, uint8_t value) {
  machine_.ports().out(port::kGraphicsIndex, static_cast<uint8_t>(reg));
  machine_.ports().out(port::kGraphicsData, value);
}

uint32_t ScreenPixels::address(int x, int y) const {
  if (planes_) return PlanarVideo::kWindowBase + static_cast<uint32_t>(y * (mode_.width / 8) + x / 8);
  // Even rows lie in the first bank and odd rows in the second: (10, 3) is 0xB8000 + 0x2000 + 80 +
  // 1 = 0xBA051.
  return kCgaBase + static_cast<uint32_t>(y & 1) * kCgaOddBank + static_cast<uint32_t>((y / 2) * 80 + x / 8);
}

void ScreenPixels::put(int x, int y, uint8_t colour) {
  Memory& memory = machine_.memory();
  uint32_t at = address(x, y);
  auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
  if (planes_) {
    graphics_register(gc::kBitMask, bit);
    (void)memory.read8(at);
    memory.write8(at, colour);
    return;
  }
  uint8_t byte = memory.read8(at);
  memory.write8(at, static_cast<uint8_t>((colour & 1) ? byte | bit : byte & ~bit));
}

uint8_t ScreenPixels::get(int x, int y) {
  Memory& memory = machine_.memory();
  uint32_t at = address(x, y);
  int shift = 7 - (x & 7);
  if (!planes_) return static_cast<uint8_t>((memory.read8(at) >> shift) & 1);
  graphics_register(gc::kMode, 0x00);
  uint8_t colour = 0;
  for (int p = 0; p < 4; ++p) {
    graphics_register(gc::kReadMapSelect, static_cast<uint8_t>(p));
    // Plane p supplies bit p of the colour, so a pixel set in planes 2 and 3 alone reads as 12.
    colour = static_cast<uint8_t>(colour | (((memory.read8(at) >> shift) & 1) << p));
  }
  // Back to write mode 2, or the next put would store its colour as a bit pattern.
  graphics_register(gc::kMode, 0x02);
  return colour;
}

}  // namespace pc
