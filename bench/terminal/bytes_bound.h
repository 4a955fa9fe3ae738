#pragma once
#include <cstddef>

#include "platform/frontend/terminal/screen_frame.h"

namespace bench {

// True lower bounds on the bytes any renderer that writes a frame's changed
// cells top to bottom, left to right, needs on an 80x25 terminal with autowrap
// off (bytes_bound.cpp says what each counts).

// From the screen `before` shows (its cursor where the frame's left it) to `after`.
size_t minimum_bytes(const pc::ScreenFrame& before, const pc::ScreenFrame& after);

// The same, where the terminal may first scroll a band of rows.
size_t minimum_bytes_with_scroll(const pc::ScreenFrame& before, const pc::ScreenFrame& after);

// A redraw: the screen erased (CSI 2J, 4 bytes) in the best background, then
// what the cells that differ from it need.
size_t redraw_bound(const pc::ScreenFrame& frame);

}  // namespace bench
