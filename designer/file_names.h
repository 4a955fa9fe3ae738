#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos_errors.h"

namespace designer {

// The designer's extension rule: when `name` does not contain `extension`
// anywhere (a case-sensitive search) it is appended; the result is cut to the
// length of the variable it goes into.
std::string add_extension(std::string_view name, std::string_view extension, size_t max_length);

using pc::FileAction;

// The words for a failed file operation, as ReportError shows them: what failed,
// on which file, and why, in at most 46 characters (a long name is shortened
// from its front so that the reason stays readable). The reason is the DOS
// error's (dos_error_reason), or the designer's own.
std::string file_error_message(FileAction action, std::string_view name, uint16_t io_code);
std::string file_error_message(FileAction action, std::string_view name, std::string_view reason);

}  // namespace designer
