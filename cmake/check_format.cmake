# Checks that every C and C++ source of the tree is laid out as .clang-format
# says (tables that must stay one row a line are fenced with clang-format off/on).
#
#   cmake -DROOT=<tree> -DCLANG_FORMAT=<clang-format> -P check_format.cmake

cmake_minimum_required(VERSION 3.22)

set(sources "")
foreach(top platform screenlib generator designer assay kbdemos xorsprite screenfill sortdir squaredemo e2e bench web
            man packaging cmake)
  file(GLOB_RECURSE found ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.c)
  list(APPEND sources ${found})
endforeach()
# The browser tests' npm packages (web/tests/node_modules) are not the suite's.
list(FILTER sources EXCLUDE REGEX "/node_modules/")
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${sources}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "sources not laid out as .clang-format says (run clang-format -i on them; "
                      "formatting-only changes go in commits of their own):\n${report}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files laid out as .clang-format says")
