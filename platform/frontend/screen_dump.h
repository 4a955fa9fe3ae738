#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace pc {

// The 4000-byte cell image of text page 0 (the binary screen file layout).
std::vector<uint8_t> screen_cells(const Machine& machine);
// 25 lines of 80 characters in UTF-8, each ended by '\n'.
std::string screen_text(const Machine& machine);

// Writes the screen to `path` by its extension: .txt text, .png a picture, .pbm and
// .pgm the pixels of a graphics mode (pixel_dump.h), any other name the cell image.
// Each replaces `path` in one step, as every save does (replace_file), so a
// failure leaves an older file whole. Returns an error message, empty on success.
[[nodiscard]] std::string write_screen(const Machine& machine, const std::string& path);

// Picture writer; provided by the PNG module. Returns an error message or "".
[[nodiscard]] std::string write_screen_png(const Machine& machine, const std::string& path);

}  // namespace pc
