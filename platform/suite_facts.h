#pragma once
#include <span>
#include <string_view>

namespace pc {

// What the suite says of each of its programs and of each PC_ setting, made at
// build time from the one list of each (programs.txt and
// platform/setting_summaries.txt), which the install rules, the manual pages
// and ./suite read too.

struct ProgramFacts {
  std::string_view name;
  std::string_view arguments;         // as a usage line shows them ("[pattern]"), "" for none
  std::string_view argument_meaning;  // what they are, "" for none
  std::string_view settings;          // the PC_ settings that matter to it, one space between
  std::string_view about;             // what it is, in one line
};

struct SettingSummary {
  std::string_view name;  // PC_FRONTEND, ...; PC_DRIVE_x stands for the drive letters
  std::string_view summary;
};

// The suite's version: the project's, set once in CMake.
extern const std::string_view kSuiteVersion;

// The programs in the list's order.
[[nodiscard]] std::span<const ProgramFacts> suite_programs();
[[nodiscard]] std::span<const SettingSummary> setting_summaries();

}  // namespace pc
