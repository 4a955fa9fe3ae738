// The guard every C entry point runs its body in: a program that ends inside a
// call ends as a C++ program of the suite does, whatever ended it.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <stdexcept>
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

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

// Pascal code runs with exceptions unmasked: a call runs with every exception
// masked and no flag raised, and gives the caller its masks, rounding and
// flags back, none of those the call raised.
TEST(CInterfaceGuard, ACallRunsWithExceptionsMaskedAndGivesTheCallerItsEnvironmentBack) {
  ASSERT_EQ(fesetenv(FE_DFL_ENV), 0);
  ASSERT_EQ(feenableexcept(FE_DIVBYZERO | FE_INVALID), 0);
  ASSERT_EQ(fesetround(FE_UPWARD), 0);
  ASSERT_EQ(feclearexcept(FE_ALL_EXCEPT), 0);
  volatile double one = 1.0, three = 3.0, zero = 0.0;
  volatile double third = one / three;  // raises the inexact flag alone
  (void)third;
  ASSERT_EQ(fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
  {
    tessella_capi::CallerFloatEnvironment during_call;
    EXPECT_EQ(fegetexcept(), 0);
    EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
#if defined(__x86_64__)
    EXPECT_EQ(_mm_getcsr() & 0x1f80u, 0x1f80u);  // SSE: every exception masked
#endif
    EXPECT_EQ(fegetround(), FE_UPWARD);
    volatile double infinite = one / zero;  // masked: no trap
    (void)infinite;
    EXPECT_TRUE(fetestexcept(FE_DIVBYZERO));
  }
  EXPECT_EQ(fegetexcept(), FE_DIVBYZERO | FE_INVALID);
#if defined(__x86_64__)
  EXPECT_EQ(_mm_getcsr() & 0x1f80u, 0x1f80u & ~0x0280u);  // SSE: the same two unmasked
#endif
  EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
  EXPECT_EQ(fegetround(), FE_UPWARD);
  ASSERT_EQ(fesetenv(FE_DFL_ENV), 0);
}

}  // namespace
