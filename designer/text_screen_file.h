#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "designer/designer_state.h"

namespace designer {

// Writes the characters of the screen as a text screen file, as the library's
// SAVETXT does (ScreenLib::text_screen_bytes), but unguarded: SAVETXT's guarded
// save would end the program at a full disk, and the designer must outlive a
// failed save. The old file is replaced in one step; a failure is left pending
// in the run-time's I/O status.
void save_text_screen(Designer& d, std::string_view name);

// The size in bytes of a file that can be opened, or nothing (with the failure
// left pending) when it cannot.
[[nodiscard]] std::optional<int32_t> file_size_of(Designer& d, std::string_view name);

}  // namespace designer
