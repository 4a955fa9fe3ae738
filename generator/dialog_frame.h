#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "screenlib/key_codes.h"

namespace pc {
class Console;
}

namespace generator {

// The keys the generator's dialogs answer to, as getfield returns them.
using screenlib::key::kDown;
using screenlib::key::kEnter;
using screenlib::key::kEsc;
using screenlib::key::kUp;

// The attribute of an answer being typed.
inline constexpr std::uint16_t kAnswerAttr = 112;

// Draws a dialog's single-line box from row 2 down: the top line, one line for
// each entry of `rows` (a divider where the entry is null) and the bottom line.
// Each line starts `margin` blanks from column 1 and holds `inside` characters
// between its edges; longer texts are cut.
void DrawBox(pc::Console& con, std::span<const char* const> rows, std::size_t margin, std::size_t inside);

}  // namespace generator
