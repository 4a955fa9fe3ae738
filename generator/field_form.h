#pragma once
#include <string>

#include "generator/field_table.h"

namespace generator {

// TextVar for a variable reference: "Tx_" in front unless it holds "Tx_"
// already, then the first "]", the first "[" and the first "." removed, in
// that order; at most 30 characters.
std::string DeriveTextVar(std::string_view var_name);

// A numeric answer as the form stores it: an integer with optional leading
// and trailing blanks; anything else, an empty text or a number outside the
// 16-bit range, is 0.
std::int16_t AnswerToInt(std::string_view text);

}  // namespace generator
