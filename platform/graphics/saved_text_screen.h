#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine/machine.h"

namespace pc {

// What a graphics mode set takes from the text screen, kept so that closing the
// graphics brings the screen back exactly: the mode, the cells of every text page,
// each page's cursor, the cursor's shape, the shown page and the blink setting.
struct SavedTextScreen {
  uint8_t mode = 3;
  std::vector<uint8_t> memory;
  std::array<uint16_t, 8> cursors{};
  uint16_t cursor_shape = 0;
  uint8_t active_page = 0;
  uint8_t mode_control = 0;
};

SavedTextScreen save_text_screen(const Machine& machine);

// Sets the saved mode through the BIOS and puts the rest back.
void restore_text_screen(Machine& machine, const SavedTextScreen& saved);

}  // namespace pc
