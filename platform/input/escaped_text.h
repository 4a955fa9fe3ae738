#pragma once
#include <string>
#include <string_view>

namespace pc {

// `text` for a message on one line: printable ASCII as it is, every other byte
// (a line end, an ESC that would start a terminal sequence) as \xNN.
std::string escaped_text(std::string_view text);

}  // namespace pc
