/*
 * Tests the arithmetic directly, then runs the built program with various keys, with a break, with
 * no key and without a terminal, judging it by exit status, screen and error text.
 */
#include <gtest/gtest.h>

#include "platform/testing/machine_fixture.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "squaredemo/square_module.h"

namespace square {
namespace {

TEST(SquareModule, KeepsTheLow16BitsOfTheProduct) {
  pc::Machine machine;
  SquareModule module(machine);
  // 181 squared is 32761 and still fits; 182 squared is 33124, which wraps to 33124 - 65536 =
  // -32412.
  const std::pair<int16_t, int16_t> cases[] = {{4, 16}, {-3, 9}, {181, 32761}, {182, -32412}, {0, 0}};
  for (auto [n, expected] : cases) {
    PC_CASE(n);
    int16_t r = 0;
    module.Square(n, r);
    EXPECT_EQ(r, expected);
  }
}

TEST(SquareDemo, ShowsTheSquareAndEndsOnAnyKey) {
  for (const char* key : {"x", "<F1>", "<Enter>"}) {
    PC_CASE(key);
    pc::testing::RunOptions options;
    options.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", key}};
    options.screen_file = "screen.txt";
    pc::testing::RunResult run = pc::testing::run_binary(pc::testing::program_path("squaredemo"), options);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const std::string& text = run.screen;
    // A screen row is 80 columns and a newline: 21 characters of text and 59 blanks, so the second
    // row starts at offset 81.
    EXPECT_EQ(text.substr(0, 81), "The square of 4 is 16" + std::string(59, ' ') + "\n");
    EXPECT_EQ(text.substr(81, 26), "Press any key to continue.");
  }
}

TEST(SquareDemo, CtrlBreakAtTheKeyReadEndsWith255) {
  // Both modules have a console; the break must reach the one that reads the key.
  pc::testing::RunOptions options;
  options.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", "<Ctrl-Break>"}};
  EXPECT_EQ(pc::testing::run_binary(pc::testing::program_path("squaredemo"), options).exit_status, 255);
}

TEST(SquareDemo, WaitsForTheKey) {
  pc::testing::RunOptions options;
  options.env = {{"PC_FRONTEND", "headless"}};
  // Without PC_KEYS the key read has nothing to return, so the status must differ from the 0 of a
  // normal end.
  EXPECT_EQ(pc::testing::run_binary(pc::testing::program_path("squaredemo"), options).exit_status, 124);
}

TEST(SquareDemo, WithoutATerminalItSaysHowToRunHeadless) {
  pc::testing::RunResult run = pc::testing::run_binary(pc::testing::program_path("squaredemo"), {});
  EXPECT_NE(run.exit_status, 0);
  EXPECT_NE(run.err.find("PC_FRONTEND=headless"), std::string::npos) << run.err;
  // A single newline means that the whole message fits on one line.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

}  // namespace
}  // namespace square
