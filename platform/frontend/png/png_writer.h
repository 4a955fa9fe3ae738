#pragma once
#include <string>

#include "platform/frontend/png/picture.h"

namespace pc {

// Writes `picture` as an 8-bit RGB PNG, replacing `path` in one step as every
// save does (replace_file), so a failed write leaves any earlier file as it was.
// Returns an error message, empty on success.
[[nodiscard]] std::string write_png(const Picture& picture, const std::string& path);

}  // namespace pc
