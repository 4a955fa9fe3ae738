/*
 * Checks the BIOS keyboard at three depths: the translation of one scan code into a key word, the
 * pure step that takes one byte and a state to the next state, and a whole machine. In the machine
 * tests, bytes are pushed or typed by a script, delivered by interrupts as the machine polls, and
 * read back through the keyboard service or seen in the BIOS data area. Each of those tests builds
 * its own MachineFixture, so no keys or shift state carry over.
 */
#include "platform/machine/bios/bios_keyboard.h"

#include <gtest/gtest.h>

#include "platform/machine/bios/bios_data.h"
#include "platform/testing/machine_fixture.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::MachineFixture;

// A key word has the scan code in its high byte and the character in its low byte: 0x1E61 is key
// 1E giving 'a' (0x61). `expected` is an int so that -1 lies outside the 16-bit words.
struct TranslateCase {
  uint8_t scan;
  bool extended;
  uint8_t state;
  int expected;  // -1: no key word
};

// The rows pin down how modifiers combine. Caps Lock and Shift cancel out for a letter (1E gives
// 'a' again), while Caps Lock leaves the digit on 02 alone. Num Lock turns 47 into '7', Shift
// undoes that, and the extended 47 ignores Num Lock and carries E0 as its character.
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
    PC_CASE(testing::Hex(c.scan), c.extended, testing::Hex(c.state));
    if (c.expected < 0) {
      EXPECT_FALSE(word.has_value());
    } else {
      // ASSERT leaves the test here, rows after this one included, because an empty optional must
      // not be dereferenced; the EXPECT checks let the remaining rows run.
      ASSERT_TRUE(word.has_value());
      EXPECT_EQ(*word, c.expected);
    }
  }
}

// One byte into the keyboard interrupt's pure step: the state after it and what
// the handler does besides.
TEST(KeyboardStep, DecisionTable) {
  using A = KeyboardAction;
  // An E0 or E1 mark lasts for one byte: in each row that starts with one, it is gone from the
  // state afterwards.
  const uint8_t CTRL = shift::kCtrl, ALT = shift::kAlt, LSH = shift::kLeftShift, RSH = shift::kRightShift,
                CAPS = shift::kCapsLock, INS = shift::kInsert;
  const uint8_t E0 = kbd3::kLastE0, E1 = kbd3::kLastE1, RCTRL = kbd3::kRightCtrl, RALT = kbd3::kRightAlt;
  // Rows fill KeyboardState by position: shift bits, held keys, the number typed with Alt, then
  // the E0/E1 marks with right Ctrl and Alt. Keypad 5 after 6 makes 6 * 10 + 5 = 65, stored when
  // the last Alt goes up. `word` is 0 unless the action is store.
  struct Case {
    const char* what;
    KeyboardState before;
    uint8_t byte;
    KeyboardState after;
    KeyboardAction action;
    uint16_t word;
  };
  // clang-format off
  const Case cases[] = {
      {"E0 is remembered for the next byte", {}, 0xE0, {0, 0, 0, E0, 0}, A::none, 0},
      {"E1 starts Pause", {}, 0xE1, {0, 0, 0, E1, 0}, A::none, 0},
      {"Pause's 1D after E1 is nothing", {0, 0, 0, E1, 0}, 0x1D, {}, A::none, 0},
      {"a", {}, 0x1E, {}, A::store, 0x1E61},
      {"a with left Shift", {LSH, 0, 0, 0, 0}, 0x1E, {LSH, 0, 0, 0, 0}, A::store, 0x1E41},
      {"release of a", {}, 0x9E, {}, A::none, 0},
      {"left Shift down", {}, 0x2A, {LSH, 0, 0, 0, 0}, A::none, 0},
      {"right Shift down", {}, 0x36, {RSH, 0, 0, 0, 0}, A::none, 0},
      {"right Shift up", {RSH | LSH, 0, 0, 0, 0}, 0xB6, {LSH, 0, 0, 0, 0}, A::none, 0},
      {"fake shift around a grey key", {0, 0, 0, E0, 0}, 0x2A, {}, A::none, 0},
      {"left Ctrl down", {}, 0x1D, {CTRL, held::kLeftCtrl, 0, 0, 0}, A::none, 0},
      {"right Ctrl down", {0, 0, 0, E0, 0}, 0x1D, {CTRL, 0, 0, RCTRL, 0}, A::none, 0},
      {"right Ctrl up", {CTRL, 0, 0, E0 | RCTRL, 0}, 0x9D, {}, A::none, 0},
      {"right Ctrl up, left still down", {CTRL, held::kLeftCtrl, 0, E0 | RCTRL, 0}, 0x9D,
       {CTRL, held::kLeftCtrl, 0, 0, 0}, A::none, 0},
      {"right Alt down", {0, 0, 0, E0, 0}, 0x38, {ALT, 0, 0, RALT, 0}, A::none, 0},
      {"right Alt up", {ALT, 0, 0, E0 | RALT, 0}, 0xB8, {}, A::none, 0},
      {"right Alt up delivers the keypad number", {ALT, 0, 65, E0 | RALT, 0}, 0xB8, {}, A::store, 65},
      {"left Alt up, right still down", {ALT, held::kLeftAlt, 65, RALT, 0}, 0xB8, {ALT, 0, 0, RALT, 0},
       A::none, 0},
      {"Alt down starts a new number", {0, 0, 7, 0, 0}, 0x38, {ALT, held::kLeftAlt, 0, 0, 0}, A::none, 0},
      {"Alt and keypad 6", {ALT, held::kLeftAlt, 0, 0, 0}, 0x4D, {ALT, held::kLeftAlt, 6, 0, 0}, A::none, 0},
      {"Alt and keypad 5 after 6", {ALT, held::kLeftAlt, 6, 0, 0}, 0x4C, {ALT, held::kLeftAlt, 65, 0, 0},
       A::none, 0},
      {"Alt and the grey Right is a key", {ALT, held::kLeftAlt, 0, E0, 0}, 0x4D, {ALT, held::kLeftAlt, 0, 0, 0},
       A::store, 0x9D00},
      {"Caps Lock down toggles", {}, 0x3A, {CAPS, held::kCapsLock, 0, 0, 4}, A::none, 0},
      {"Caps Lock repeat does not", {CAPS, held::kCapsLock, 0, 0, 4}, 0x3A, {CAPS, held::kCapsLock, 0, 0, 4},
       A::none, 0},
      {"Caps Lock up", {CAPS, held::kCapsLock, 0, 0, 4}, 0xBA, {CAPS, 0, 0, 0, 4}, A::none, 0},
      {"Ctrl and Scroll Lock is Break", {CTRL, held::kLeftCtrl, 0, 0, 0}, 0x46, {CTRL, held::kLeftCtrl, 0, 0, 0},
       A::ctrl_break, 0},
      {"E0 46 is Break", {CTRL, held::kLeftCtrl, 0, E0, 0}, 0x46, {CTRL, held::kLeftCtrl, 0, 0, 0},
       A::ctrl_break, 0},
      {"E0 C6 is Break's release", {CTRL, held::kLeftCtrl, 0, E0, 0}, 0xC6, {CTRL, held::kLeftCtrl, 0, 0, 0},
       A::none, 0},
      {"Ctrl Alt grey Del", {CTRL | ALT, 3, 0, E0, 0}, 0x53, {CTRL | ALT, 3, 0, 0, 0}, A::reset, 0},
      {"Ctrl Alt keypad Del", {CTRL | ALT, 3, 0, 0, 0}, 0x53, {CTRL | ALT, 3, 0, 0, 0}, A::reset, 0},
      {"grey Ins toggles insert", {0, 0, 0, E0, 0}, 0x52, {INS, held::kInsert, 0, 0, 0}, A::store, 0x52E0},
      {"grey Ins repeat does not", {INS, held::kInsert, 0, E0, 0}, 0x52, {INS, held::kInsert, 0, 0, 0},
       A::store, 0x52E0},
      {"Ins up", {INS, held::kInsert, 0, E0, 0}, 0xD2, {INS, 0, 0, 0, 0}, A::none, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    PC_CASE(c.what, testing::Hex(c.byte));
    KeyboardStep step = keyboard_step(c.before, c.byte);
    // The whole state is compared, so a row also fails when the step changes a field it should
    // have left alone.
    EXPECT_EQ(step.state, c.after);
    EXPECT_EQ(step.action, c.action);
    EXPECT_EQ(step.word, c.word);
  }
}

// Reads one key as a program does, by interrupt; the call also lets typed keys arrive. It may
// leave by exception: ScriptEnd when the script has no more keys, MachineReset after Ctrl-Alt-Del.
uint16_t read_key(MachineFixture& f, uint8_t function = 0x00) {
  Registers r;
  r.set_ah(function);
  f.machine.intr(vec::kKeyboardService, r);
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
  // Function 10 returns the word as stored; function 0 gives 4800 for the same key.
  EXPECT_EQ(read_key(f, 0x10), 0x48E0);
}

TEST(BiosKeyboard, DeliversOneBytePerPollAndNeedsTheEndOfInterrupt) {
  MachineFixture f;
  int calls = 0;
  // A handler that reads the byte but never ends the interrupt blocks the keyboard.
  FarPtr greedy = f.machine.vectors().register_program("greedy", [&](Registers&) {
    ++calls;
    f.machine.in(port::kKeyboardData);
  });
  // This takes the place of the BIOS handler, so nothing ends the interrupt until the test does so
  // itself. The first poll delivers 1E, and the ten after it deliver nothing.
  f.machine.vectors().set(vec::kKeyboard, greedy);
  f.push_bytes({0x1E, 0x9E, 0x30});
  f.machine.poll();
  EXPECT_EQ(calls, 1);
  for (int i = 0; i < 10; ++i) f.machine.poll();
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(f.machine.keyboard().log().size(), 1u);
  EXPECT_FALSE(f.machine.keyboard().log()[0].end_of_interrupt);
  f.machine.out(port::kPicCommand, Pic::kEndOfInterrupt);
  EXPECT_TRUE(f.machine.keyboard().log()[0].end_of_interrupt);
  f.machine.poll();
  EXPECT_EQ(calls, 2);
}

// However often the platform polls inside one call a program makes, the
// keyboard delivers one byte: a key's make and break never arrive in one call.
TEST(BiosKeyboard, OneCallIntoThePlatformDeliversOneKeyboardByte) {
  MachineFixture f;
  constexpr uint8_t kBusyService = 0x60;
  FarPtr busy = f.machine.vectors().register_program("busy", [&](Registers&) {
    // The usual keyboard handler stays in place here, so the limit comes from the single call and
    // not from an interrupt left open. Each call takes one of the three bytes.
    for (int i = 0; i < 10; ++i) f.machine.poll();
  });
  f.machine.vectors().set(kBusyService, busy);
  f.push_bytes({0x1E, 0x9E, 0x30});
  Registers r;
  f.machine.intr(kBusyService, r);
  EXPECT_EQ(f.machine.keyboard().log().size(), 1u);
  f.machine.intr(kBusyService, r);
  EXPECT_EQ(f.machine.keyboard().log().size(), 2u);
  EXPECT_TRUE(f.machine.keyboard().log()[0].end_of_interrupt);
}

TEST(BiosKeyboard, NothingArrivesWhileInterruptsAreDisabled) {
  MachineFixture f;
  f.machine.cli();
  f.push_bytes({0x1E, 0x9E});
  for (int i = 0; i < 5; ++i) f.machine.poll();
  // Both bytes are held back, not lost: after sti() they arrive and are handled.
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
  // Shift and Caps Lock store no key word, so Ins is the first key read. Function 0 turns its 52E0
  // into 5200.
  EXPECT_EQ(read_key(f), 0x5200);
}

TEST(BiosKeyboard, AltWithKeypadDigitsComposesACharacter) {
  for (bool with_left_shift : {false, true}) {
    PC_CASE(with_left_shift);
    MachineFixture f;
    if (with_left_shift) f.push_bytes({0x2A});
    f.push_bytes({0x38, 0x4D, 0xCD, 0x4C, 0xCC, 0xB8});  // Alt, 6, 5, Alt up
    if (with_left_shift) f.push_bytes({0xAA});
    f.settle();
    // 65 is 0x41, with 0 as the scan code since no single key made it. Holding left Shift does not
    // change the result.
    EXPECT_EQ(read_key(f), 0x0041);
  }
  MachineFixture f;
  f.type("<#161>");
  EXPECT_EQ(read_key(f), 0x00A1);
}

TEST(BiosKeyboard, CtrlBreakFlushesTheBufferAndCallsVector1B) {
  MachineFixture f;
  int breaks = 0;
  f.machine.vectors().set(vec::kCtrlBreak,
                          f.machine.vectors().register_program("count", [&](Registers&) { ++breaks; }));
  // Press and release of a, Ctrl down, the E0 46 and E0 C6 pair of Break, Ctrl up. The 'a' is in
  // the ring before Break comes, so the flush has something to remove.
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
  // The exception ends the call but not the fixture, so the machine's memory can still be read.
  EXPECT_EQ(f.machine.bda16(bda::kResetFlag), 0x1234);
}

TEST(BiosKeyboard, AFullRingKeepsItsFifteenKeys) {
  MachineFixture f;
  // All twenty presses are the same key, so the test shows how many are kept, not which.
  for (int i = 0; i < 20; ++i) f.push_bytes({0x1E, 0x9E});
  f.settle();
  int count = 0;
  Registers r;
  for (;;) {
    // Function 1 only looks, and sets the zero flag when the ring is empty; function 0 takes the
    // key out. AH is set anew each time because the service returns the key in AX.
    r.set_ah(0x01);
    f.machine.vectors().invoke(vec::kKeyboardService, r);
    if (r.flag(Registers::kZero)) break;
    r.set_ah(0x00);
    f.machine.vectors().invoke(vec::kKeyboardService, r);
    ++count;
  }
  EXPECT_EQ(count, 15);
}

TEST(BiosKeyboard, ShiftStateFunctionAndKeyTest) {
  MachineFixture f;
  Registers r;
  r.set_ah(0x01);
  f.machine.intr(vec::kKeyboardService, r);
  EXPECT_TRUE(r.flag(Registers::kZero));
  // Ctrl and Alt go down and are never released, so function 2 must report exactly these two bits.
  f.push_bytes({0x1D, 0x38});
  f.settle();
  r.set_ah(0x02);
  f.machine.intr(vec::kKeyboardService, r);
  EXPECT_EQ(r.al(), shift::kCtrl | shift::kAlt);
}

}  // namespace
}  // namespace pc
