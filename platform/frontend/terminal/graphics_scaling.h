#pragma once
#include <cstdint>
#include <vector>

#include "platform/machine/graphics_pixels.h"

namespace pc {

// The graphics screen at `width` x `height` pixels, three bytes (RGB) a pixel,
// in the mode's colours as the PNG pictures have them. The picture is mostly
// drawn on colour 0, so shrinking keeps thin lines and small text: a pixel that
// covers any pixel of another colour takes the commonest of those. Growing
// repeats pixels, so their edges stay sharp; no colour is made up that the
// screen does not have.
std::vector<uint8_t> scale_graphics(const GraphicsPixels& pixels, int width, int height);

// The same scaling, kept as the mode's colour numbers.
GraphicsPixels resample_graphics(const GraphicsPixels& pixels, int width, int height);

}  // namespace pc
