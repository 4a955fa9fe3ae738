# One place for the flags every target of the suite gets, and for where things
# are installed.

# The installed tree, as GNUInstallDirs names its folders: the programs in
# bin/, libtessella_pc in the library folder, the modules (and squaredemo's
# second module) in the suite's own folder below it. The build tree has the
# same layout, so that a program finds its modules by the same relative path
# in both, and nothing of the build tree is compiled in.
include(GNUInstallDirs)
foreach(dir BINDIR LIBDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} must be relative to the prefix: the programs find their "
                        "modules by the path from one folder to the other")
  endif()
endforeach()
set(PC_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/tessella)
file(RELATIVE_PATH PC_MODULES_FROM_PROGRAMS /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${PC_INSTALL_MODULEDIR})
file(RELATIVE_PATH PC_MODULES_FROM_LIBRARY /prefix/${CMAKE_INSTALL_LIBDIR} /prefix/${PC_INSTALL_MODULEDIR})
# Programs land in one folder so that end-to-end tests and the README find them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})
set(PC_LIBRARY_OUTPUT_DIR ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR})
set(PC_MODULE_OUTPUT_DIR ${PROJECT_BINARY_DIR}/${PC_INSTALL_MODULEDIR})

# pc_install_native(...): install(...) in a native build; a build for the
# browser installs nothing.
macro(pc_install_native)
  if(NOT EMSCRIPTEN)
    install(${ARGN})
  endif()
endmacro()

add_library(pc_options INTERFACE)
target_compile_options(pc_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                            -Wno-sign-conversion -Wnon-virtual-dtor)
# The programs end through C++ exceptions (Halt, Ctrl-Break, a run-time error):
# in the browser build WebAssembly's own, which cost nothing until one is
# thrown. The Asyncify build (PC_WEB_ASYNCIFY, the page's module for browsers
# without JavaScript Promise Integration: web/CMakeLists.txt) can take only
# emscripten's JavaScript ones, which cost a round trip through JavaScript for
# every call that may throw inside a function that catches or cleans up. There
# they are caught only where a program's end is caught and turned into its
# status (run_program, and the platform's taking down of the session): the
# frames a program's end leaves are left without their destructors, as the PC
# leaves a program's memory, while the session, the PC and its drive are taken
# down as in every build. Its C++ library lacks the floating-point
# <charconv>, and its C library the kernel's headers: cmake/web adds what the
# suite uses of them.
option(PC_WEB_ASYNCIFY "The browser build's module for browsers without JavaScript Promise Integration" OFF)
if(EMSCRIPTEN)
  target_include_directories(pc_options SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/cmake/web/include)
  target_compile_options(pc_options INTERFACE "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/charconv_floating.h")
  if(PC_WEB_ASYNCIFY)
    # The functions that catch, by their linker names: pc::run_program,
    # pc::exit_status_of_current_exception and pc::ProgramSession::finish
    # (platform/run_program.cpp). A program's end that nothing catches fails
    # the fallback's browser tests.
    set(catching
        _ZN2pc11run_programEiPPcRKNS_11ProgramInfoERKNSt3__28functionIFvRNS_2PcEEEE
        _ZN2pc32exit_status_of_current_exceptionERNSt3__212basic_stringIcNS0_11char_traitsIcEENS0_9allocatorIcEEEE
        _ZN2pc14ProgramSession6finishEiRKNSt3__212basic_stringIcNS1_11char_traitsIcEENS1_9allocatorIcEEEE)
    list(JOIN catching "," catching)
    target_compile_options(pc_options INTERFACE -fexceptions "-sEXCEPTION_CATCHING_ALLOWED=[${catching}]")
    target_link_options(pc_options INTERFACE -fexceptions "-sEXCEPTION_CATCHING_ALLOWED=[${catching}]")
  else()
    target_compile_options(pc_options INTERFACE -fwasm-exceptions)
    target_link_options(pc_options INTERFACE -fwasm-exceptions)
  endif()
endif()
if(PC_WARNINGS_AS_ERRORS)
  target_compile_options(pc_options INTERFACE -Werror)
endif()
# The build tree is named in nothing that is installed: the debug information
# names the folders of generated sources and of the compiler's runs relative to
# it (the sources keep their own paths, for the debugger).
target_compile_options(pc_options INTERFACE -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
if(PC_SANITIZE)
  target_compile_options(pc_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(pc_options INTERFACE -fsanitize=address,undefined)
endif()
# A fuzzing build: all code instrumented for libFuzzer's coverage and under the
# sanitizers, so that a fault anywhere below a fuzz target stops its run.
if(PC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PC_FUZZ needs clang with libFuzzer (the fuzz preset chooses it)")
  endif()
  target_compile_options(pc_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(pc_options INTERFACE -fsanitize=address,undefined)
  add_custom_target(fuzz_targets)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz-artifacts)
endif()
# The C++ run-time goes into each program and module: loading libstdc++.so and
# binding its symbols would be most of a program's start-up. The unwinder goes
# into each program too (loading libgcc_s costs a start some 0.1 ms), except
# where a program's own code spans a module of its own (PC_SHARED_UNWINDER on
# the program): there libgcc_s stays shared, so that one unwinder carries an
# exception across the module's edge (the run-time's program end leaves a
# module that way). Modules keep libgcc_s; a shared library that no exception
# leaves (PC_OWN_UNWINDER on it) has its own copy too. The sanitizers
# need the shared run-time to see every allocation.
include(CMakeDependentOption)
cmake_dependent_option(PC_STATIC_CXX_RUNTIME "Link the C++ run-time into each program and module" ON
                       "CMAKE_CXX_COMPILER_ID STREQUAL GNU;NOT PC_SANITIZE;NOT PC_FUZZ" OFF)
if(PC_STATIC_CXX_RUNTIME)
  target_link_options(pc_options INTERFACE -static-libstdc++)
  target_link_options(
    pc_options INTERFACE
    "$<$<OR:$<AND:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>,$<NOT:$<BOOL:$<TARGET_PROPERTY:PC_SHARED_UNWINDER>>>>,$<BOOL:$<TARGET_PROPERTY:PC_OWN_UNWINDER>>>:-static-libgcc>"
  )
endif()
set(PC_FUZZ_RUNS 200000 CACHE STRING "Inputs each fuzz target runs in the tests labelled fuzz")
set(PC_FUZZ_LONG_RUNS 10000000 CACHE STRING "Inputs each fuzz target runs in the tests labelled fuzz-long")

# pc_set_options(target): warnings and sanitizers for one target.
function(pc_set_options target)
  target_link_libraries(${target} PRIVATE pc_options)
endfunction()

# Headers are reached only through the target that owns their folder, so that
# the compiler keeps the layers: an include of a layer a target does not link, or
# of another library's internal header, finds no file. Every header is included
# by its path from the tree's root ("platform/dos/dos.h"); the build stages each
# folder's headers as links under include/<folder>/ in the build tree, the public
# ones in public/, which a library's users see, and the internal ones in
# internal/, which only the library itself and the tests of its folder see.
#
# pc_headers(target [FOLDER folder] [INTERNAL header...]): stage FOLDER (default:
# the current source folder) and give target its headers. A library shows the
# public ones to what links it; an executable or module sees both. INTERNAL is
# said once, where the folder's library is declared.
function(pc_headers target)
  cmake_parse_arguments(ARG "" "FOLDER" "INTERNAL" ${ARGN})
  if(NOT ARG_FOLDER)
    file(RELATIVE_PATH ARG_FOLDER ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  pc_stage_headers(${ARG_FOLDER} "${ARG_INTERNAL}" stage)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${stage}/public)
  elseif(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
    target_include_directories(${target} PUBLIC ${stage}/public PRIVATE ${stage}/internal)
  else()
    target_include_directories(${target} PRIVATE ${stage}/public ${stage}/internal)
  endif()
endfunction()

# pc_stage_headers(folder internal_list out_var): the links of one folder, made
# once a configure (stale ones of headers since removed are cleared first).
function(pc_stage_headers folder internal out)
  string(REPLACE "/" "_" key "${folder}")
  set(stage ${PROJECT_BINARY_DIR}/include/${key})
  set(${out} ${stage} PARENT_SCOPE)
  get_property(done GLOBAL PROPERTY PC_HEADERS_STAGED_${key})
  if(done)
    if(internal)
      message(FATAL_ERROR "pc_headers: the internal headers of ${folder} are said where its library is declared")
    endif()
    return()
  endif()
  set_property(GLOBAL PROPERTY PC_HEADERS_STAGED_${key} TRUE)
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${stage}/public/${folder} ${stage}/internal/${folder})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  foreach(header IN LISTS internal)
    if(NOT header IN_LIST headers)
      message(FATAL_ERROR "pc_headers: ${folder}/${header} is no header of ${folder}")
    endif()
  endforeach()
  foreach(header IN LISTS headers)
    set(side public)
    if(header IN_LIST internal)
      set(side internal)
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${stage}/${side}/${folder}/${header} SYMBOLIC)
  endforeach()
endfunction()

# pc_set_tool_options(target): a program the build runs to make a source file. In
# the browser build it runs under node (CMake's cross-compiling emulator) and
# reads the host's files.
function(pc_set_tool_options target)
  pc_set_options(${target})
  if(EMSCRIPTEN)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sSINGLE_FILE=1 -sEXIT_RUNTIME=1)
  endif()
endfunction()

# pc_add_module(name SOURCES ... LIBS ... LOADER target): a part that pulls in
# many shared libraries, as a module a program loads only when a run needs it.
# Everything of the platform it needs is inside and only its entry point is
# exported. It lands in the module folder, in the build tree as where it is
# installed, and LOADER, the static library that loads it, is built after it.
function(pc_add_module name)
  cmake_parse_arguments(ARG "" "LOADER" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  pc_set_options(${name})
  pc_headers(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PC_MODULE_OUTPUT_DIR}
                                           CXX_VISIBILITY_PRESET hidden)
  pc_install_native(TARGETS ${name} LIBRARY DESTINATION ${PC_INSTALL_MODULEDIR})
  target_link_libraries(${ARG_LOADER} PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(${ARG_LOADER} ${name})
endfunction()

# pc_add_test(name SOURCES ... LIBS ...): one GoogleTest executable, registered with CTest,
# with the shared test support (platform/testing) linked in.
# Tests run from the build tree; PC_TEST_BIN_DIR, PC_TEST_LIB_DIR and
# PC_TEST_MODULE_DIR tell them where the programs, libtessella_pc and the
# modules are.
function(pc_add_test name)
  if(NOT PC_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pc_set_options(${name})
  pc_test_headers(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pc_testing GTest::gtest GTest::gtest_main)
  target_compile_definitions(
    ${name} PRIVATE PC_TEST_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}" PC_TEST_LIB_DIR="${PC_LIBRARY_OUTPUT_DIR}"
                    PC_TEST_MODULE_DIR="${PC_MODULE_OUTPUT_DIR}" PC_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endfunction()

# pc_test_headers(target): a test sees the headers of the tests/ folder it is in
# and the internal headers of the folder above it, whose library it tests.
function(pc_test_headers target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  pc_headers(${target} FOLDER ${folder})
  if(folder MATCHES "^(.*)/tests$")
    pc_stage_headers(${CMAKE_MATCH_1} "" stage)
    target_include_directories(${target} PRIVATE ${stage}/internal)
  endif()
endfunction()

# pc_add_fuzz_target(name SOURCES ... LIBS ...): a libFuzzer entry point, built in a
# PC_FUZZ build (target fuzz_targets) and run as two tests: Fuzz.<name> for
# PC_FUZZ_RUNS inputs (label fuzz, what CI runs) and FuzzLong.<name> for
# PC_FUZZ_LONG_RUNS (label fuzz-long, by hand). A crash, a sanitizer report or an
# input that takes over 10 s fails the test and leaves the input in fuzz-artifacts/.
function(pc_add_fuzz_target name)
  if(NOT PC_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  pc_set_options(${name})
  # The target sees the headers of the folder its entry point lies in.
  list(GET ARG_SOURCES 0 entry)
  get_filename_component(entry_dir ${CMAKE_CURRENT_SOURCE_DIR}/${entry} DIRECTORY)
  file(RELATIVE_PATH entry_folder ${PROJECT_SOURCE_DIR} ${entry_dir})
  pc_headers(${name} FOLDER ${entry_folder})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${name})
  set(common -seed=1 -timeout=10 -print_final_stats=1 -artifact_prefix=${PROJECT_BINARY_DIR}/fuzz-artifacts/${name}-)
  add_test(NAME Fuzz.${name} COMMAND ${name} -runs=${PC_FUZZ_RUNS} ${common})
  set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 1800)
  add_test(NAME FuzzLong.${name} COMMAND ${name} -runs=${PC_FUZZ_LONG_RUNS} ${common})
  set_tests_properties(FuzzLong.${name} PROPERTIES LABELS fuzz-long TIMEOUT 0)
endfunction()

