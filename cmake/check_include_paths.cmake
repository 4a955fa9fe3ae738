# The build keeps the layers: a target sees only the headers of the libraries it
# links, through include folders of their own (pc_headers). What it cannot keep
# is the compiler's look beside the including file, so this check makes sure no
# include uses it to reach another folder: every #include "..." names either a
# header beside the file, by its bare name, or a header by its path from the
# tree's root, where the build's include folders decide.
#
#   cmake -DROOT=<tree> -P check_include_paths.cmake
#   cmake -DROOT=<tree> -DEXPECTED=<file> -P check_include_paths.cmake
#
# The first form fails on any such include. The second lists what it finds and
# fails unless that is exactly the content of EXPECTED (the check's own test).

cmake_minimum_required(VERSION 3.22)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(sources "")
foreach(top platform screenlib generator designer assay kbdemos xorsprite screenfill sortdir squaredemo e2e bench
            packaging)
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.c)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)

set(violations "")
foreach(source IN LISTS sources)
  get_filename_component(source_dir "${source}" DIRECTORY)
  # One list element a line: the characters a CMake list gives meaning to are
  # taken out first, so that no line splits or joins another.
  file(READ ${ROOT}/${source} content)
  string(REGEX REPLACE "[][;\\]" "_" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    set(wrong "")
    if(included MATCHES "^\\.\\.?/|/\\.\\.?/")
      set(wrong "goes by a path from the file's own folder")
    elseif(included MATCHES "/" AND EXISTS ${ROOT}/${source_dir}/${included})
      set(wrong "reaches a folder below its own by a path from the file's folder")
    endif()
    if(NOT wrong STREQUAL "")
      list(APPEND violations
           "${source}:${line_number}: #include \"${included}\" ${wrong}: name it from the tree's root")
    endif()
  endforeach()
endforeach()

if(DEFINED EXPECTED)
  file(STRINGS ${EXPECTED} expected)
  if(NOT "${violations}" STREQUAL "${expected}")
    string(REPLACE ";" "\n  " got "${violations}")
    string(REPLACE ";" "\n  " want "${expected}")
    message(FATAL_ERROR "the include check found:\n  ${got}\nwhere it should find:\n  ${want}")
  endif()
  list(LENGTH violations count)
  message(STATUS "the include check found the ${count} wrong includes it should")
  return()
endif()

if(violations)
  string(REPLACE ";" "\n" report "${violations}")
  message(FATAL_ERROR "includes the build's include folders cannot judge (see CONTRIBUTING.md, Layout):\n${report}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include beside the file or from the tree's root")
