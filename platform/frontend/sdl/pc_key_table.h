#pragma once
#include <SDL_scancode.h>

#include <optional>

#include "platform/machine/scan_codes.h"

namespace pc {

// The key of the PC's enhanced keyboard (101/102 keys) at the place of an SDL
// scancode: a position on the keyboard, whatever the host's layout prints on
// it. Nothing for the keys the PC has not (the system and menu keys, F13 and
// up, media keys), nor for Pause and Print Screen, whose sequences are not one
// key's make and break (WindowKeys sends them).
std::optional<PcKey> pc_key_for_scancode(SDL_Scancode code);

}  // namespace pc
