// The guard every C entry point runs its body in: a program that ends inside a
// call ends as a C++ program of the suite does, whatever ended it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/testing/run_program_for_test.h"
#include "screenlib/capi/session.h"

namespace {

char program_name[] = "c_guard_test";
char* program_args[] = {program_name, nullptr};

TEST(CInterfaceGuard, AnExceptionInsideACallEndsTheRunLikeAMachineFault) {
  pc::testing::TempDir dir;
  std::string screen = dir.file("screen.txt");
  EXPECT_EXIT(
      {
        setenv("PC_FRONTEND", "headless", 1);
        setenv("PC_KEYS", "", 1);
        setenv("PC_SCREEN_OUT", screen.c_str(), 1);
        if (tessella_pc_start(TESSELLA_PC_INTERFACE_VERSION, 1, program_args, nullptr) != 0) std::_Exit(97);
        tessella_capi::guarded(
            [](tessella_capi::PascalSession&) -> int { throw std::out_of_range("probe"); });
        std::_Exit(98);
      },
      ::testing::ExitedWithCode(pc::run_status::kInternalError),
      "^c_guard_test: internal error: std::out_of_range: probe\n$");
  EXPECT_EQ(pc::testing::read_file(screen).size(), 25u * 81u);
}

}  // namespace
