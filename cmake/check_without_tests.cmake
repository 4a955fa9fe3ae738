# Checks that the tree configures with PC_BUILD_TESTS=OFF, as packagers build
# it, and that no tests/ folder takes part in such a build: a test target there
# would need GoogleTest and the test-support library, which it does not have,
# and a folder that adds its tests/ unconditionally fails at the configure or at
# the link.
#
#   cmake -DROOT=<tree> -DBINARY=<scratch dir> -DGENERATOR=<generator>
#         [-DC_COMPILER=<cc>] [-DCXX_COMPILER=<c++>] -P check_without_tests.cmake
#
# BINARY is emptied first, so every run is a fresh configure.

cmake_minimum_required(VERSION 3.22)

foreach(var ROOT BINARY GENERATOR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${BINARY}")
set(args -S "${ROOT}" -B "${BINARY}" -G "${GENERATOR}" -DPC_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release)
if(C_COMPILER)
  list(APPEND args "-DCMAKE_C_COMPILER=${C_COMPILER}")
endif()
if(CXX_COMPILER)
  list(APPEND args "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the configure with PC_BUILD_TESTS=OFF failed:\n${err}")
endif()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${BINARY}" "${BINARY}/*")
set(test_folders)
foreach(entry IN LISTS entries)
  if(entry MATCHES "(^|/)tests$" AND IS_DIRECTORY "${BINARY}/${entry}")
    list(APPEND test_folders "${entry}")
  endif()
endforeach()
if(test_folders)
  string(REPLACE ";" "\n  " shown "${test_folders}")
  message(FATAL_ERROR "with PC_BUILD_TESTS=OFF these tests/ folders were still added "
                      "(wrap their add_subdirectory(tests) in if(PC_BUILD_TESTS)):\n  ${shown}")
endif()
file(REMOVE_RECURSE "${BINARY}")
