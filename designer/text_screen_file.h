#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "designer/designer_state.h"

namespace designer {

// Writes the characters of the screen as a text screen file: 25 lines, each
// ended by CR LF and holding its row up to the last character that is not a
// blank. The library's SAVETXT writes the same file with guarded operations, so
// a full disk would end the program there; the designer must outlive a failed
// save, so it writes through unguarded operations instead, into a scratch file
// that replaces the old one only when it is complete. A failure is left pending
// in the run-time's I/O status.
void save_text_screen(Designer& d, std::string_view name);

// The size in bytes of a file that can be opened, or nothing (with the failure
// left pending) when it cannot.
[[nodiscard]] std::optional<int32_t> file_size_of(Designer& d, std::string_view name);

}  // namespace designer
