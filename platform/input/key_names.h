#pragma once
#include <optional>
#include <string_view>

#include "platform/machine/scan_codes.h"

namespace pc {

// Key names of the key script, case-insensitive: Enter Esc Tab BS Up Down Left
// Right Home End PgUp PgDn Ins Del F1-F12 KP0-KP9 KP. KP- KP+ KP* Space, the
// modifier keys LShift RShift Ctrl RCtrl Alt RAlt CapsLock NumLock ScrollLock,
// Break, and single letters and digits.
[[nodiscard]] std::optional<PcKey> key_by_name(std::string_view name);

}  // namespace pc
