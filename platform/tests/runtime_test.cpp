/*
 * Checks how a program's run ends and how input and output errors are kept. Ending is done by
 * throwing ProgramEnd, so the tests catch it and then look at the state left in the runtime. Exit
 * procedures form a chain that they maintain themselves: installing one saves the pointer it
 * replaces, and running it puts that pointer back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/machine_fixture.h"

namespace pc {
namespace {

using testing::MachineFixture;

TEST(Runtime, ExitProceduresRunNewestFirstAndPutBackWhatTheyDisplaced) {
  MachineFixture f;
  std::string order;
  FarPtr saved_by_first{}, saved_by_second{};
  FarPtr first = f.runtime.register_exit_proc("first", [&] {
    order += "1";
    // Putting the older pointer back is what lets the runtime go on to the next procedure; for
    // this one it is nil, which ends the chain.
    f.runtime.set_exit_proc(saved_by_first);
  });
  FarPtr second = f.runtime.register_exit_proc("second", [&] {
    order += "2";
    EXPECT_EQ(f.runtime.exit_code(), 7);
    f.runtime.set_exit_proc(saved_by_second);
  });
  // The current pointer must be saved before it is replaced, or the older procedure would be lost.
  saved_by_first = f.runtime.exit_proc();
  f.runtime.set_exit_proc(first);
  saved_by_second = f.runtime.exit_proc();
  f.runtime.set_exit_proc(second);
  try {
    f.runtime.halt(7);
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 7);
  }
  EXPECT_EQ(order, "21");
  EXPECT_TRUE(f.runtime.exit_proc().is_nil());
}

TEST(Runtime, RunTimeErrorWritesItsMessageAfterTheExitProcedures) {
  MachineFixture f;
  std::string output;
  f.runtime.set_error_output([&](std::string_view text) { output += text; });
  FarPtr proc = f.runtime.register_exit_proc("report", [&] { output += "exit;"; });
  f.runtime.set_exit_proc(proc);
  try {
    f.runtime.run_error(200, FarPtr{0x0000, 0x01F3});
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 200);
  }
  // The procedure's text comes first, and the address prints as four hexadecimal digits on each
  // side.
  EXPECT_EQ(output, "exit;Runtime error 200 at 0000:01F3.\r\n");
}

TEST(Runtime, DivisionByZeroIsError200WithAProgramLocation) {
  MachineFixture f;
  int zero = 0;
  try {
    checked_div(f.runtime, 10, zero);
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 200);
  }
  EXPECT_FALSE(f.runtime.error_addr().is_nil());
  // An ordinary division still works on the same runtime and drops the remainder.
  EXPECT_EQ(checked_div(f.runtime, 7, 2), 3);
}

TEST(Runtime, PendingIoStatusKeepsTheFirstFailureUntilRead) {
  MachineFixture f;
  f.runtime.set_io_error(2);
  f.runtime.set_io_error(5);
  // `pending_io` only looks, while `io_result` also clears, so the second read gives 0. The later
  // failure 5 never replaces 2.
  EXPECT_EQ(f.runtime.pending_io(), 2);
  EXPECT_EQ(f.runtime.io_result(), 2);
  EXPECT_EQ(f.runtime.io_result(), 0);
  f.runtime.set_io_error(101);
  // With a status pending the check ends the program, and the status becomes the exit code.
  EXPECT_THROW(f.runtime.check_io(), ProgramEnd);
  EXPECT_EQ(f.runtime.exit_code(), 101);
}

}  // namespace
}  // namespace pc
