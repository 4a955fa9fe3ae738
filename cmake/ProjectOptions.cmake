# One place for the flags every target of the suite gets.

add_library(pc_options INTERFACE)
target_compile_options(pc_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                            -Wno-sign-conversion -Wnon-virtual-dtor)
if(PC_WARNINGS_AS_ERRORS)
  target_compile_options(pc_options INTERFACE -Werror)
endif()
if(PC_SANITIZE)
  target_compile_options(pc_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(pc_options INTERFACE -fsanitize=address,undefined)
endif()

# pc_set_options(target): warnings, sanitizers and the include root for one target.
function(pc_set_options target)
  target_link_libraries(${target} PRIVATE pc_options)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# pc_add_test(name SOURCES ... LIBS ...): one GoogleTest executable, registered with CTest,
# with the shared test support (platform/testing) linked in.
# Tests run from the build tree; PC_TEST_BIN_DIR tells them where the programs are.
function(pc_add_test name)
  if(NOT PC_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pc_set_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pc_testing GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE PC_TEST_BIN_DIR="${PROJECT_BINARY_DIR}/bin"
                                             PC_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endfunction()

# Programs land in one folder so that end-to-end tests and the README find them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
