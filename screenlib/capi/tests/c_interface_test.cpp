// The C interface in process, as a program in another language uses it: start,
// calls, the ways a program ends inside a call, shutdown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/pc.h"
#include "platform/testing/run_program_for_test.h"
#include "screenlib/capi/tessella_pc.h"
#include "screenlib/screenlib.h"

namespace {

char program_name[] = "c_interface_test";
char* program_args[] = {program_name, nullptr};

// Starts a headless platform that types `keys`.
int32_t start_headless(const char* keys, tessella_pc_halt_proc halt = nullptr) {
  setenv("PC_FRONTEND", "headless", 1);
  setenv("PC_KEYS", keys, 1);
  unsetenv("PC_SCREEN_OUT");
  return tessella_pc_start(TESSELLA_PC_INTERFACE_VERSION, 1, program_args, halt);
}

TEST(CInterface, CallsWithoutARunningPlatformDoNothing) {
  EXPECT_EQ(tessella_getkey(), 0);
  EXPECT_EQ(tessella_crt_wherex(), 0);
  tessella_crt_write(7, reinterpret_cast<const uint8_t*>("x"), 1);
  EXPECT_EQ(tessella_pc_shutdown(5), 5);
}

// The edited value goes back as a Pascal string of its declared length: never a
// byte past it, whatever length byte the caller's variable held.
TEST(CInterface, AStringVariableKeepsItsDeclaredLength) {
  ASSERT_EQ(start_headless("abcdefgh<Enter>"), 0);
  uint8_t text[8];
  std::memset(text, '#', sizeof text);
  uint8_t length = 200;  // not trusted beyond the declared maximum of 5
  uint16_t key =
      tessella_getfield(1, 3, screenlib::Reverse, 10, screenlib::STRINGS, nullptr, 0, text, &length, 5);
  EXPECT_EQ(key, 13);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 8), "abcde###");
  EXPECT_EQ(tessella_pc_shutdown(0), 0);
  EXPECT_EQ(tessella_getkey(), 0);
}

// As a Pascal Halt does: exit procedures, then the units' finalization. The
// status is told apart from the platform's own exit by an offset.
constexpr int kHaltOffset = 200;
void halt_and_shut_down(int32_t code) { std::_Exit(tessella_pc_shutdown(code) - kHaltOffset); }

void halt_must_not_run(int32_t) { std::_Exit(99); }

TEST(CInterface, AProgramEndInsideACallGoesThroughTheCallersHalt) {
  EXPECT_EXIT(
      {
        start_headless("<Ctrl-Break>", halt_and_shut_down);
        tessella_crt_read_key();
        std::_Exit(98);
      },
      ::testing::ExitedWithCode(255 - kHaltOffset), "");
}

TEST(CInterface, AUsedUpScriptEndsAtOnceWithoutTheCallersHalt) {
  EXPECT_EXIT(
      {
        start_headless("", halt_must_not_run);
        tessella_crt_read_key();
        std::_Exit(98);
      },
      ::testing::ExitedWithCode(pc::run_status::kScriptUsedUp), "");
}

}  // namespace
