#pragma once
#include <string>
#include <string_view>

#include "platform/suite_facts.h"

namespace pc {

// The suite's programs answer --help and --version before their own body
// starts, so that none needs code of its own for them. Only a first argument
// that is exactly one of the two is taken (sortdir's pattern is any other);
// other programs on the platform (a Pascal program, a test) keep their
// arguments to themselves.

// The suite's program `name`, or nullptr.
[[nodiscard]] const ProgramFacts* find_suite_program(std::string_view name);

// One screen of usage: what the program is, its arguments, the settings that
// matter to it and where its manual is.
[[nodiscard]] std::string help_text(const ProgramFacts& program);
// "tessella 2.0 (the tessella PC text-mode suite)".
[[nodiscard]] std::string version_text(const ProgramFacts& program);

// When `name` is one of the suite's programs and its first argument is --help
// or --version: writes the text to the standard output and gives the exit
// status (0, or 1 when the text could not be written, said on standard error),
// returning true. Otherwise returns false and the run goes on.
[[nodiscard]] bool answer_help_or_version(int argc, char** argv, std::string_view name, int& status);

}  // namespace pc
