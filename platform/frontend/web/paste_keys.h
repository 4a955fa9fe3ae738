#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/frontend/sdl/window_keys.h"

namespace pc {

// Pasted text as keys, as the terminal types a bracketed paste: each line end
// (CR LF, LF or CR) is Enter, a tab is Tab, other control characters are left
// out, the rest is typed as the window types text (the US keys, else Alt and
// the code page 437 number on the keypad). The bytes wait in the key queue and
// reach the program as it reads them, so none is lost.
void paste_keys(std::string_view text, WindowKeys& keys, std::vector<uint8_t>& out);

// A paste larger than this is not typed at all, as in the terminal.
inline constexpr size_t kMaxPasteBytes = 64 * 1024;

}  // namespace pc
