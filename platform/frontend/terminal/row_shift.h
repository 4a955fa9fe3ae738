#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/frontend/terminal/screen_frame.h"

namespace pc {

// A band of whole rows, top to bottom, whose contents moved up (by > 0) or
// down (by < 0) by |by| rows, as a program's window scroll moves them: the
// rows that stay in the band hold what the rows |by| below (or above) held,
// and |by| rows come in at the bottom (or the top).
struct RowShift {
  int top = 0;
  int bottom = 0;
  int by = 0;
  int saving = 0;  // cells not to write, roughly, less the scroll's own bytes
};

// The shift of a band of the `rows` first rows that turns most of what the
// terminal shows (`shown`, character | attribute << 8 a cell) into the frame,
// by a rough count of the cells that would be written with and without it;
// none when no shift saves anything. The caller checks the saving in bytes.
// `differing` has a bit for each row that differs from the one shown (row 0
// the lowest), which the caller has found already.
std::optional<RowShift> likeliest_row_shift(const std::array<uint16_t, ScreenFrame::kCells>& shown,
                                            const ScreenFrame& frame, int rows, uint32_t differing);

}  // namespace pc
