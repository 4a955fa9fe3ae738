#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace designer {

// The designer's extension rule: when `name` does not contain `extension`
// anywhere (a case-sensitive search) it is appended; the result is cut to the
// length of the variable it goes into.
std::string add_extension(std::string_view name, std::string_view extension, size_t max_length);

enum class FileAction { load, save };

// The words for a failed file operation, as ReportError shows them: what failed,
// on which file, and why, in at most 46 characters (a long name is shortened
// from its front so that the reason stays readable).
std::string file_error_message(FileAction action, std::string_view name, uint16_t io_code);

}  // namespace designer
