#include "platform/machine/bios_keyboard.h"

#include <gtest/gtest.h>

#include "platform/machine/bios_data.h"
#include "platform/tests/machine_fixture.h"

namespace pc {
namespace {

using testing::MachineFixture;

struct TranslateCase {
  uint8_t scan;
  bool extended;
  uint8_t state;
  int expected;  // -1: no key word
};

TEST(TranslateMakeCode, DecisionTable) {
  const uint8_t L = shift::kLeftShift, C = shift::kCtrl, A = shift::kAlt, CAPS = shift::kCapsLock,
                NUM = shift::kNumLock;
  const TranslateCase cases[] = {
      {0x1E, false, 0, 0x1E61},        {0x1E, false, L, 0x1E41},    {0x1E, false, CAPS, 0x1E41},
      {0x1E, false, CAPS | L, 0x1E61}, {0x02, false, CAPS, 0x0231}, {0x02, false, L, 0x0221},
      {0x15, false, C, 0x1519},        {0x21, false, A, 0x2100},    {0x14, false, A, 0x1400},
      {0x3B, false, 0, 0x3B00},        {0x3B, false, A, 0x6800},    {0x44, false, A, 0x7100},
      {0x47, false, 0, 0x4700},        {0x47, false, NUM, 0x4737},  {0x47, false, NUM | L, 0x4700},
      {0x47, true, NUM, 0x47E0},       {0x4B, true, C, 0x73E0},     {0x4F, true, C, 0x75E0},
      {0x03, false, C, 0x0300},        {0x04, false, C, -1},        {0x1C, false, 0, 0x1C0D},
      {0x1C, true, 0, 0xE00D},         {0x0F, false, L, 0x0F00},    {0x2A, false, 0, -1},
      {0x53, true, 0, 0x53E0},         {0x52, false, 0, 0x5200},    {0x39, false, A, 0x3920},
  };
  for (const TranslateCase& c : cases) {
    auto word = translate_make_code(c.scan, c.extended, c.state);
    SCOPED_TRACE(::testing::Message() << std::hex << "scan " << int{c.scan} << (c.extended ? " E0" : "")
                                      << " state " << int{c.state});
    if (c.expected < 0) {
      EXPECT_FALSE(word.has_value());
    } else {
      ASSERT_TRUE(word.has_value());
      EXPECT_EQ(*word, c.expected);
    }
  }
}

uint16_t read_key(MachineFixture& f, uint8_t function = 0x00) {
  Registers r;
  r.set_ah(function);
  f.machine.intr(0x16, r);
  return r.ax;
}

TEST(BiosKeyboard, KeysTypedByScriptReachTheServiceAsTheBiosStoresThem) {
  MachineFixture f;
  f.type("a<Up><F1><Alt-F10>A<Ctrl-Y>");
  EXPECT_EQ(read_key(f), 0x1E61);
  EXPECT_EQ(read_key(f), 0x4800);  // E0 of the grey key turned into 0 by function 0
  EXPECT_EQ(read_key(f), 0x3B00);
  EXPECT_EQ(read_key(f), 0x7100);
  EXPECT_EQ(read_key(f), 0x1E41);
  EXPECT_EQ(read_key(f), 0x1519);
  EXPECT_THROW(read_key(f), ScriptEnd);
}

TEST(BiosKeyboard, EnhancedFunctionKeepsTheGreyKeyMarker) {
  MachineFixture f;
  f.type("<Up>");
  EXPECT_EQ(read_key(f, 0x10), 0x48E0);
}

TEST(BiosKeyboard, DeliversOneBytePerPollAndNeedsTheEndOfInterrupt) {
  MachineFixture f;
  int calls = 0;
  // A handler that reads the byte but never ends the interrupt blocks the keyboard.
  FarPtr greedy = f.machine.vectors().register_program("greedy", [&](Registers&) {
    ++calls;
    f.machine.in(0x60);
  });
  f.machine.vectors().set(9, greedy);
  f.push_bytes({0x1E, 0x9E, 0x30});
  f.machine.poll();
  EXPECT_EQ(calls, 1);
  for (int i = 0; i < 10; ++i) f.machine.poll();
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(f.machine.keyboard().log().size(), 1u);
  EXPECT_FALSE(f.machine.keyboard().log()[0].end_of_interrupt);
  f.machine.out(0x20, 0x20);
  EXPECT_TRUE(f.machine.keyboard().log()[0].end_of_interrupt);
  f.machine.poll();
  EXPECT_EQ(calls, 2);
}

TEST(BiosKeyboard, NothingArrivesWhileInterruptsAreDisabled) {
  MachineFixture f;
  f.machine.cli();
  f.push_bytes({0x1E, 0x9E});
  for (int i = 0; i < 5; ++i) f.machine.poll();
  EXPECT_EQ(f.machine.keyboard().pending(), 2u);
  f.machine.sti();
  f.settle();
  EXPECT_EQ(f.machine.keyboard().pending(), 0u);
  const auto& log = f.machine.keyboard().log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].acknowledged && log[0].end_of_interrupt);
}

TEST(BiosKeyboard, ShiftStateAndLockToggles) {
  MachineFixture f;
  f.push_bytes({0x2A});
  f.settle();
  EXPECT_EQ(f.machine.bda8(bda::kShiftState) & shift::kLeftShift, shift::kLeftShift);
  f.push_bytes({0xAA});
  f.settle();
  EXPECT_EQ(f.machine.bda8(bda::kShiftState) & shift::kLeftShift, 0);
  // Held Caps Lock repeats its make code: it toggles once per press.
  f.push_bytes({0x3A, 0x3A, 0x3A, 0xBA});
  f.settle();
  EXPECT_EQ(f.machine.bda8(bda::kShiftState) & shift::kCapsLock, shift::kCapsLock);
  // Ins toggles the insert bit and is a key as well.
  f.push_bytes({0xE0, 0x52, 0xE0, 0xD2});
  f.settle();
  EXPECT_EQ(f.machine.bda8(bda::kShiftState) & shift::kInsert, shift::kInsert);
  EXPECT_EQ(read_key(f), 0x5200);
}

TEST(BiosKeyboard, AltWithKeypadDigitsComposesACharacter) {
  for (bool with_left_shift : {false, true}) {
    MachineFixture f;
    if (with_left_shift) f.push_bytes({0x2A});
    f.push_bytes({0x38, 0x4D, 0xCD, 0x4C, 0xCC, 0xB8});  // Alt, 6, 5, Alt up
    if (with_left_shift) f.push_bytes({0xAA});
    f.settle();
    EXPECT_EQ(read_key(f), 0x0041) << "with left shift: " << with_left_shift;
  }
  MachineFixture f;
  f.type("<#161>");
  EXPECT_EQ(read_key(f), 0x00A1);
}

TEST(BiosKeyboard, CtrlBreakFlushesTheBufferAndCallsVector1B) {
  MachineFixture f;
  int breaks = 0;
  f.machine.vectors().set(0x1B, f.machine.vectors().register_program("count", [&](Registers&) { ++breaks; }));
  f.push_bytes({0x1E, 0x9E, 0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D});
  f.settle();
  EXPECT_EQ(read_key(f), 0x0000);  // the typed 'a' is gone; the break word remains
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(f.machine.bda8(bda::kBreakFlag), 0x80);
}

TEST(BiosKeyboard, CtrlAltDelResetsTheMachine) {
  MachineFixture f;
  f.type("<Ctrl-Alt-Del>");
  EXPECT_THROW(read_key(f), MachineReset);
  EXPECT_EQ(f.machine.bda16(bda::kResetFlag), 0x1234);
}

TEST(BiosKeyboard, AFullRingKeepsItsFifteenKeys) {
  MachineFixture f;
  for (int i = 0; i < 20; ++i) f.push_bytes({0x1E, 0x9E});
  f.settle();
  int count = 0;
  Registers r;
  for (;;) {
    r.set_ah(0x01);
    f.machine.vectors().invoke(0x16, r);
    if (r.flag(Registers::kZero)) break;
    r.set_ah(0x00);
    f.machine.vectors().invoke(0x16, r);
    ++count;
  }
  EXPECT_EQ(count, 15);
}

TEST(BiosKeyboard, ShiftStateFunctionAndKeyTest) {
  MachineFixture f;
  Registers r;
  r.set_ah(0x01);
  f.machine.intr(0x16, r);
  EXPECT_TRUE(r.flag(Registers::kZero));
  f.push_bytes({0x1D, 0x38});
  f.settle();
  r.set_ah(0x02);
  f.machine.intr(0x16, r);
  EXPECT_EQ(r.al(), shift::kCtrl | shift::kAlt);
}

}  // namespace
}  // namespace pc
