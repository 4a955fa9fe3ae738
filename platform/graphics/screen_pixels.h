#pragma once
#include <cstdint>

#include "platform/machine/machine.h"

namespace pc {

// The pixels of the shown graphics mode, read and written the way the adapter's
// driver does: the CGA's two banks at B800 a byte at a time, the EGA and VGA
// planes through the graphics controller (write mode 2 with the pixel's bit in
// the bit mask, a read first to load the latches; reads a plane at a time).
// Coordinates are screen pixels inside the mode's screen: the caller clips.
// While one lives the controller is set up for it; it gives the registers back
// as the BIOS left them.
class ScreenPixels {
 public:
  ScreenPixels(Machine& machine, const GraphicsModeInfo& mode);
  ~ScreenPixels();
  ScreenPixels(const ScreenPixels&) = delete;
  ScreenPixels& operator=(const ScreenPixels&) = delete;

  void put(int x, int y, uint8_t colour);
  uint8_t get(int x, int y);

 private:
  uint32_t address(int x, int y) const;
  void graphics_register(int reg, uint8_t value);

  Machine& machine_;
  const GraphicsModeInfo& mode_;
  bool planes_;
};

}  // namespace pc
