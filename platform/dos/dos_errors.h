#pragma once
#include <cstdint>
#include <string>

namespace pc {

// The one table of DOS errors in words, for every program's messages. Each
// program may show them in its own letter case (dos_upper for an upper-case
// program).
//
// The DOS words name the error as the run-time's messages do ("Access denied");
// the reasons say what it means for the file the user named, for a save or a
// load ("cannot write there"). A code the file layer does not give has the words
// "DOS error N".
enum class FileAction { load, save };
std::string dos_error_words(uint16_t code);
std::string dos_error_reason(uint16_t code, FileAction action);

}  // namespace pc
