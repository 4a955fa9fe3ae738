#include <gtest/gtest.h>

#include "platform/frontend/headless.h"
#include "platform/machine/machine.h"
#include "platform/testing/key_scripts.h"

namespace pc {
namespace {

bool key_waiting(Machine& machine) {
  Registers r;
  r.set_ah(0x01);
  machine.intr(vec::kKeyboardService, r);
  return !r.flag(Registers::kZero);
}

// A program that only tests for keys once the script is used up is waiting for
// input, though the timer keeps counting its ticks in the BIOS data area.
TEST(HeadlessFrontEnd, APollingProgramEndsWhenTheScriptIsUsedUpWhileTheTimerTicks) {
  Machine machine;
  HeadlessFrontEnd frontend(testing::script_for_test("<Make:2A><Break:2A>"));
  machine.set_frontend(&frontend);
  uint32_t ticks_before = machine.bda32(bda::kTicks);
  bool ended = false;
  int tests = 0;
  try {
    for (; tests < 1'000'000; ++tests) key_waiting(machine);
  } catch (const ScriptEnd&) {
    ended = true;
  }
  EXPECT_TRUE(ended) << "still polling after " << tests << " key tests";
  EXPECT_GT(machine.bda32(bda::kTicks), ticks_before) << "the timer should have ticked meanwhile";
}

// Writing memory between key tests is work: the run goes on while it lasts.
TEST(HeadlessFrontEnd, AProgramThatKeepsWritingIsNotWaiting) {
  Machine machine;
  HeadlessFrontEnd frontend{KeyScript{}};
  machine.set_frontend(&frontend);
  for (int i = 0; i < 3 * HeadlessFrontEnd::kIdlePollLimit; ++i) {
    machine.memory().write8(0xB8000, static_cast<uint8_t>(i));
    ASSERT_NO_THROW(key_waiting(machine)) << "after " << i << " key tests";
  }
}

// Drawing that falls outside the screen changes no memory, but it is work all the
// same: the run goes on, and in virtual time the work's own time passes.
TEST(HeadlessFrontEnd, AProgramThatKeepsWorkingWithoutChangingMemoryIsNotWaiting) {
  Machine machine;
  HeadlessFrontEnd frontend({});
  machine.set_frontend(&frontend);
  uint64_t video = machine.memory().video_generation();
  uint64_t start_us = machine.clock().now_us();
  for (int i = 0; i < 3 * HeadlessFrontEnd::kIdlePollLimit; ++i) {
    machine.spend_us(400);
    ASSERT_NO_THROW(key_waiting(machine)) << "after " << i << " key tests";
  }
  EXPECT_EQ(machine.memory().video_generation(), video);
  EXPECT_GE(machine.clock().now_us() - start_us, 3u * HeadlessFrontEnd::kIdlePollLimit * 400);
  EXPECT_THROW(for (int i = 0; i <= HeadlessFrontEnd::kIdlePollLimit; ++i) key_waiting(machine), ScriptEnd);
}

}  // namespace
}  // namespace pc
