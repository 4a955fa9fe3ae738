// ./suite start with a name it does not know says so and lists the programs,
// before it builds anything (it used to start squaredemo instead).
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace {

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

}  // namespace
