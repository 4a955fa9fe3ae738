# The suite's facts, each kept once: its programs (programs.txt) and the one-line
# summaries of the PC_ settings (platform/setting_summaries.txt). The install
# rules, the programs' --help (through a source made from them, see
# pc_write_suite_facts) and the manual pages are made from these lists.
#
#   PC_PROGRAMS                  the programs' names, in the list's order
#   PC_PROGRAM_<name>_ARGUMENTS  "[pattern]", or empty
#   PC_PROGRAM_<name>_MEANING    what the arguments are, or empty
#   PC_PROGRAM_<name>_SETTINGS   the PC_ settings that matter to it (a list)
#   PC_PROGRAM_<name>_ABOUT      what it is, in one line
#   PC_SETTINGS                  the settings' names (PC_DRIVE_x for the drives)
#   PC_SETTING_<name>_SUMMARY    what it does, in one line

set(PC_PROGRAMS_FILE ${PROJECT_SOURCE_DIR}/programs.txt)
set(PC_SETTING_SUMMARIES_FILE ${PROJECT_SOURCE_DIR}/platform/setting_summaries.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PC_PROGRAMS_FILE}
                                                                                     ${PC_SETTING_SUMMARIES_FILE})

set(PC_PROGRAMS "")
file(STRINGS ${PC_PROGRAMS_FILE} program_lines REGEX "^[^#]")
foreach(line IN LISTS program_lines)
  if(NOT line MATCHES "^ *([a-z0-9]+) *\\| *([^|]*[^ |]|) *\\| *([^|]*[^ |]|) *\\| *([^|]*[^ |]|) *\\| *(.*[^ ]) *$")
    message(FATAL_ERROR "programs.txt: not name | arguments | their meaning | settings | what it is:\n  ${line}")
  endif()
  set(name ${CMAKE_MATCH_1})
  list(APPEND PC_PROGRAMS ${name})
  set(PC_PROGRAM_${name}_ARGUMENTS "${CMAKE_MATCH_2}")
  set(PC_PROGRAM_${name}_MEANING "${CMAKE_MATCH_3}")
  set(PC_PROGRAM_${name}_ABOUT "${CMAKE_MATCH_5}")
  # (The replace sets the CMAKE_MATCH_ variables anew.)
  string(REGEX REPLACE " +" ";" PC_PROGRAM_${name}_SETTINGS "${CMAKE_MATCH_4}")
endforeach()

set(PC_SETTINGS "")
file(STRINGS ${PC_SETTING_SUMMARIES_FILE} setting_lines REGEX "^[^#]")
foreach(line IN LISTS setting_lines)
  if(NOT line MATCHES "^(PC_[A-Za-z_]+) +(.*[^ ]) *$")
    message(FATAL_ERROR "platform/setting_summaries.txt: not a name and its summary:\n  ${line}")
  endif()
  list(APPEND PC_SETTINGS ${CMAKE_MATCH_1})
  set(PC_SETTING_${CMAKE_MATCH_1}_SUMMARY "${CMAKE_MATCH_2}")
endforeach()

foreach(name IN LISTS PC_PROGRAMS)
  foreach(setting IN LISTS PC_PROGRAM_${name}_SETTINGS)
    if(NOT setting IN_LIST PC_SETTINGS)
      message(FATAL_ERROR "programs.txt: ${name} names ${setting}, which platform/setting_summaries.txt has not")
    endif()
  endforeach()
endforeach()

# A C++ string literal of `text`.
function(pc_cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# pc_write_suite_facts(file): the C++ source of suite_facts.h's tables and the
# suite's version (the project's), rewritten only when they change.
function(pc_write_suite_facts file)
  set(programs "")
  foreach(name IN LISTS PC_PROGRAMS)
    string(REPLACE ";" " " settings "${PC_PROGRAM_${name}_SETTINGS}")
    pc_cxx_string(arguments "${PC_PROGRAM_${name}_ARGUMENTS}")
    pc_cxx_string(meaning "${PC_PROGRAM_${name}_MEANING}")
    pc_cxx_string(about "${PC_PROGRAM_${name}_ABOUT}")
    string(APPEND programs "    {\"${name}\", ${arguments}, ${meaning}, \"${settings}\", ${about}},\n")
  endforeach()
  set(settings "")
  foreach(name IN LISTS PC_SETTINGS)
    pc_cxx_string(summary "${PC_SETTING_${name}_SUMMARY}")
    string(APPEND settings "    {\"${name}\", ${summary}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} @ONLY CONTENT "// Made by cmake/SuiteFacts.cmake from programs.txt and
// platform/setting_summaries.txt: edit those.
#include \"platform/suite_facts.h\"

namespace pc {

const std::string_view kSuiteVersion = \"${PROJECT_VERSION}\";

namespace {
constexpr ProgramFacts kPrograms[] = {
${programs}};
constexpr SettingSummary kSettings[] = {
${settings}};
}  // namespace

std::span<const ProgramFacts> suite_programs() { return kPrograms; }
std::span<const SettingSummary> setting_summaries() { return kSettings; }

}  // namespace pc
")
endfunction()
