// What every program (and the screen library's shared library) loads at start:
// the C library, libm, libgcc_s (and squaredemo its second module), nothing
// else. The C++ run-time is inside each; libpng, zlib, SDL and libchafa come
// from modules loaded when a run first needs them. Each library more costs
// every start its loading, which is most of a start.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "platform/suite_facts.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace {

// The names of what the dynamic loader maps for `path`, as ldd lists them.
std::set<std::string> start_libraries(const std::string& path) {
  pc::testing::RunOptions options;
  options.args = {path};
  pc::testing::RunResult run = pc::testing::run_binary("/usr/bin/ldd", options);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  std::set<std::string> names;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) continue;
    names.insert(name.substr(name.rfind('/') + 1));
  }
  return names;
}

bool allowed(const std::string& name) {
  static const std::set<std::string> always = {"linux-vdso.so.1", "ld-linux-x86-64.so.2", "libc.so.6",
                                               "libm.so.6", "libgcc_s.so.1"};
  if (always.count(name)) return true;
  // Builds under the sanitizers keep the shared C++ run-time, and add their own.
  if (!PC_STATIC_CXX_RUNTIME)
    for (const char* prefix : {"libstdc++.so", "libasan.so", "libubsan.so"})
      if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(StartLibraries, ProgramsLoadOnlyTheCLibraryAndTheUnwinderAtStart) {
  for (const pc::ProgramFacts& facts : pc::suite_programs()) {
    const std::string program(facts.name);
    PC_CASE(program);
    std::set<std::string> names = start_libraries(pc::testing::program_path(program));
    EXPECT_TRUE(names.count("libc.so.6"));
    for (const std::string& name : names) {
      if (program == "squaredemo" && name == "libsquare_module.so") continue;
      EXPECT_TRUE(allowed(name)) << name;
    }
  }
}

// The dynamic loader looks for no library in a folder where it is not: a
// program has no library search path of its own (squaredemo names its second
// module by its path), so no open fails in the program's folder at start.
TEST(StartLibraries, NoProgramLooksForALibraryInItsOwnFolder) {
  if (!std::filesystem::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
  const std::string folder = std::string(PC_TEST_BIN_DIR) + "/";
  for (const pc::ProgramFacts& facts : pc::suite_programs()) {
    const std::string program(facts.name);
    PC_CASE(program);
    pc::testing::RunOptions options;
    options.args = {"-f", "-e", "trace=open,openat,stat,newfstatat,access", "--",
                    pc::testing::program_path(program)};
    options.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", ""}};
    pc::testing::RunResult run = pc::testing::run_binary("/usr/bin/strace", options);
    std::istringstream calls(run.err);
    int traced = 0;
    for (std::string call; std::getline(calls, call);) {
      if (call.find("execve") != std::string::npos || call.find('"') == std::string::npos) continue;
      ++traced;
      if (call.find("\"" + folder) != std::string::npos) {
        EXPECT_EQ(call.find("ENOENT"), std::string::npos) << call;
      }
    }
    EXPECT_GT(traced, 0) << run.err;
  }
}

TEST(StartLibraries, TheScreenLibraryForPascalProgramsLoadsNoMore) {
  std::set<std::string> names = start_libraries(std::string(PC_TEST_LIB_DIR) + "/libtessella_pc.so");
  EXPECT_TRUE(names.count("libc.so.6"));
  for (const std::string& name : names) EXPECT_TRUE(allowed(name)) << name;
}

}  // namespace
