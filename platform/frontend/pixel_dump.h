#pragma once
#include <optional>
#include <string>

#include "platform/machine/machine.h"

namespace pc {

// Plain pixel dumps of a graphics screen, for tests and tools, at the mode's own
// resolution (640x200, 320x200, 640x350, 640x480), rows top to bottom:
// - pbm: binary PBM (P4), a bit set for every pixel that is not colour 0; PBM
//   viewers draw set bits black, so the picture shows as ink on paper;
// - pgm: binary PGM (P5), one byte a pixel holding its colour number (0-1, 0-3
//   or 0-15), the largest value the mode's last colour.
enum class PixelDumpFormat { pbm, pgm };

// The dump's bytes, or nothing in a text mode.
std::optional<std::string> pixel_dump(const Machine& machine, PixelDumpFormat format);

}  // namespace pc
