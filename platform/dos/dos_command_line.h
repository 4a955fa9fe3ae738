#pragma once
#include <string>
#include <vector>

namespace pc {

// The program's arguments as DOS gives them: the command line split at blanks
// (spaces and tabs). The host hands over words it has already split and
// unquoted, so a word that holds blanks (`sortdir 'a b'`) becomes as many
// arguments as DOS would have seen, and an empty one none.
std::vector<std::string> dos_arguments(const std::vector<std::string>& host_words);

}  // namespace pc
