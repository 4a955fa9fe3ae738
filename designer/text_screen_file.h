#pragma once
#include <cstdint>
#include <string_view>

#include "designer/designer_state.h"

namespace designer {

// The designer's file operations return the DOS error that stopped them (0 when
// they worked) and leave no failure pending, as every program's do.

// Writes the characters of the screen as a text screen file, as the library's
// SAVETXT does (ScreenLib::text_screen_bytes), but unguarded: SAVETXT's guarded
// save would end the program at a full disk, and the designer must outlive a
// failed save. The old file is replaced in one step.
[[nodiscard]] uint16_t save_text_screen(Designer& d, std::string_view name);

// The size in bytes of a file that can be opened.
struct FileSize {
  uint16_t error = 0;  // 0, or why it could not be opened
  int32_t bytes = 0;
};
[[nodiscard]] FileSize file_size_of(Designer& d, std::string_view name);

}  // namespace designer
