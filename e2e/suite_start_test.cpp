// ./suite start and the package installer it calls, where they refuse before
// building anything.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

namespace {

// A name it does not know is said and the programs listed (it used to start
// squaredemo instead).
TEST(SuiteStart, AnUnknownNameIsSaidAndTheProgramsListed) {
  for (const char* name : {"tesella", "--version", "build"}) {
    PC_CASE(name);
    pc::testing::RunOptions options;
    options.args = {"start", name};
    pc::testing::RunResult run = pc::testing::run_binary(std::string(PC_SOURCE_DIR) + "/suite", options);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find(std::string("there is no program named '") + name + "'"), std::string::npos)
        << run.err;
    EXPECT_NE(
        run.err.find("programs: tessella assayfit sortdir morekeys shiftkeys noreboot xorsprite xorsprite2 "
                     "screenfill squaredemo"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// Packages missing, no root and no sudo: the installer says what to run as
// root, instead of a shell's "sudo: command not found". Its tools are the
// system's but for dpkg, which knows no package here, and id, which is not
// root's.
TEST(InstallDeps, WithoutRootOrSudoItSaysWhatToRun) {
  pc::testing::TempDir bin;
  for (const char* tool : {"bash", "awk", "grep", "cat"})
    ASSERT_EQ(symlink((std::string("/bin/") + tool).c_str(), bin.file(tool).c_str()), 0) << tool;
  pc::testing::write_file(bin.file("id"), "#!/bin/sh\necho 1000\n");
  pc::testing::write_file(bin.file("dpkg-query"), "#!/bin/sh\nexit 1\n");
  chmod(bin.file("id").c_str(), 0755);
  chmod(bin.file("dpkg-query").c_str(), 0755);
  pc::testing::RunOptions options;
  options.args = {"-i", "PATH=" + bin.path(), std::string(PC_SOURCE_DIR) + "/scripts/install-deps.sh",
                  "--build"};
  pc::testing::RunResult run = pc::testing::run_binary("/usr/bin/env", options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find("Missing Debian packages: build-essential cmake"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("There is no sudo here; as root, run:\n  apt-get update && apt-get install -y "
                         "--no-install-recommends build-essential"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("not found"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
