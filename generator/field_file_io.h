#pragma once
#include <optional>
#include <string>

namespace generator {

// The field file name for a screen name, or nothing with the reason in
// `refusal`. A name holding ".Fld" is used as it is; otherwise ".Fld" is
// appended. A name so long that the 14-character limit would cut into the
// extension is refused, and so is a field file name that is the screen file's
// own name (DOS compares names without regard to case).
[[nodiscard]] std::optional<std::string> FieldFileName(const std::string& screen_name, std::string& refusal);

}  // namespace generator
