#pragma once
#include <string_view>

namespace designer {

// The number typed into a colour field, read as decimal (the foreground and
// background dialogs) or as hexadecimal (the chart, whose codes are listed that
// way: "0017" is light grey on blue). Surrounding blanks are ignored and a
// leading minus negates; an empty text or one that is not a number reads as 0.
int read_decimal_entry(std::string_view text);
int read_hex_entry(std::string_view text);

}  // namespace designer
