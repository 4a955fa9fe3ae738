#pragma once
#include <string>

#include "generator/generator_names.h"

namespace generator {

// The source file for a unit name: the name itself when it holds ".Pas"
// (case-sensitive), else the name with ".Pas" added; at most 30 characters.
std::string SourceFileName(std::string_view unit_name);

// The text screen file for screen type T: the last typed file name less its
// first ".Scn", with ".ASC" added, at most 14 characters.
std::string TextScreenFileName(std::string_view last_file_name);

}  // namespace generator
