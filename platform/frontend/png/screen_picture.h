#pragma once
#include <string>

#include "platform/machine/machine.h"

namespace pc {

// Writes a PNG picture of what the display shows: the text page with the
// character generator taken from the console fonts in `font_dir`, or the graphics
// screen of any graphics mode (which needs no font). Returns an error message, empty on success.
[[nodiscard]] std::string write_screen_picture(const Machine& machine, const std::string& path,
                                               const std::string& font_dir);

}  // namespace pc
