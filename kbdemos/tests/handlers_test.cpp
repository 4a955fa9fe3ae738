/*
 * Feeds raw scan codes to a bare machine with one of three keyboard handlers hooked in and checks
 * what gets through to the BIOS. Each fixture loads its handler into the hook before installing
 * it; a test then sends bytes, drains the key ring and compares the words, scan code in the high
 * byte and character in the low one. An empty unfinished_bytes() shows that the bytes were
 * acknowledged and their interrupts ended. Table tests build a new fixture per case, so no shift
 * state carries over.
 */
#include <gtest/gtest.h>

#include "kbdemos/alt_keypad_handler.h"
#include "kbdemos/no_reboot_handler.h"
#include "kbdemos/shift_key_handler.h"
#include "kbdemos/tests/hook_fixture.h"
#include "platform/testing/table_case.h"

namespace kbdemos {
namespace {

using test::HookFixture;

// A release is the make code with bit 7 set, so 0x38 becomes 0xB8. 0xE0 is the prefix sent before
// grey keys and right Ctrl.
constexpr uint8_t kAlt = 0x38, kAltUp = 0xB8, kCtrl = 0x1D, kCtrlUp = 0x9D, kLeftShift = 0x2A,
                  kLeftShiftUp = 0xAA, kNumLock = 0x45, kNumLockUp = 0xC5, kE0 = 0xE0;

struct AltKeypadFixture : HookFixture {
  AltKeypadFixture() {
    LoadAltKeypadHandler(machine, hook);
    InstallKeyHook(machine, hook);
  }
};

TEST(AltKeypadHandler, EveryKeypadKeyGivesItsOwnCodeWhateverNumLockSays) {
  for (bool num_lock : {false, true}) {
    for (uint8_t scan = 0x47; scan <= 0x53; ++scan) {
      PC_CASE(pc::testing::Hex(scan), num_lock);
      AltKeypadFixture f;
      if (num_lock) f.send({kNumLock, kNumLockUp});
      f.send({kAlt, scan, static_cast<uint8_t>(scan | 0x80), kAltUp});
      // The expected word has scan + 103 as its high byte and no character: 0x47 is 71, and 71 +
      // 103 = 174 = 0xAE, so Alt+Home gives 0xAE00.
      EXPECT_EQ(f.take_keys(), std::vector<uint16_t>{static_cast<uint16_t>((scan + 103) << 8)});
      EXPECT_EQ(f.unfinished_bytes(), "");
    }
  }
}

TEST(AltKeypadHandler, TheFirstKeyClearsAltSoASecondReachesTheBiosAsAPlainKey) {
  AltKeypadFixture f;
  f.send({kAlt, 0x47, 0xC7});
  // Alt is still held down here, but its bit is gone, so the second 0x47 below comes out as the
  // plain Home word 0x4700.
  EXPECT_EQ(f.shift_state() & pc::shift::kAlt, 0);
  f.send({0x47, 0xC7, kAltUp});
  EXPECT_EQ(f.take_keys(), (std::vector<uint16_t>{0xAE00, 0x4700}));
}

TEST(AltKeypadHandler, KeysItDoesNotTakeReachTheBiosUnchanged) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> keys;
  };
  // In the composing case Left Shift keeps the handler from taking the keypad keys, and the BIOS
  // builds the character from decimal digits: 6 and 5 make 65 = 0x41.
  const Case cases[] = {
      {"plain keypad 4", {0x4B, 0xCB}, {0x4B00}},
      {"Alt+F1", {kAlt, 0x3B, 0xBB, kAltUp}, {0x6800}},
      {"Alt+letter", {kAlt, 0x1E, 0x9E, kAltUp}, {0x1E00}},
      {"Alt+LeftShift+6,5 composes A",
       {kAlt, kLeftShift, 0x4D, 0xCD, 0x4C, 0xCC, kLeftShiftUp, kAltUp},
       {0x0041}},
      // A release with Alt down is the BIOS's; the press before it was taken.
      {"keypad release", {kAlt, 0x4B, 0xCB, kAltUp}, {0xB200}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what, c.bytes);
    AltKeypadFixture f;
    f.send(c.bytes);
    EXPECT_EQ(f.take_keys(), c.keys);
    EXPECT_EQ(f.unfinished_bytes(), "");
  }
}

TEST(AltKeypadHandler, CtrlAltDelBecomesAKeyAndWithLeftShiftStillResets) {
  AltKeypadFixture f;
  f.send({kCtrl, kAlt, kE0, 0x53, kE0, 0xD3, kAltUp, kCtrlUp});
  EXPECT_EQ(f.take_keys(), std::vector<uint16_t>{0xBA00});

  AltKeypadFixture g;
  EXPECT_THROW(g.send({kCtrl, kAlt, kLeftShift, 0x53}), pc::MachineReset);
}

TEST(AltKeypadHandler, AFullBufferKeepsTheKeysWaitingAndDropsTheNewOne) {
  AltKeypadFixture f;
  std::vector<uint8_t> letters;
  // Fifteen words fill the ring: it has 16 slots, and one stays free because equal head and tail
  // mean empty.
  for (int i = 0; i < 15; ++i) letters.insert(letters.end(), {0x1E, 0x9E});
  f.send(letters);
  f.send({kAlt, 0x47, 0xC7, kAltUp});
  EXPECT_EQ(f.take_keys(), std::vector<uint16_t>(15, 0x1E61));
  f.send({kAlt, 0x48, 0xC8, kAltUp});
  EXPECT_EQ(f.take_keys(), std::vector<uint16_t>{0xAF00});
}

struct ShiftKeyFixture : HookFixture {
  ShiftKeyData data;
  ShiftKeyFixture() {
    LoadShiftKeyHandler(machine, hook, data);
    InstallKeyHook(machine, hook);
  }
};

TEST(ShiftKeyHandler, NotesTheLatestShiftPressAndStillChains) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool pressed;
    uint8_t last;
  };
  // The pressed flag is off again once a release or a letter follows the shift press, while the
  // last scan code survives later bytes. A last value of 0 means that no shift key was seen.
  const Case cases[] = {
      {"Left Shift held", {kLeftShift}, true, 0x2A},
      {"Left Shift let go", {kLeftShift, kLeftShiftUp}, false, 0x2A},
      {"Right Shift then a", {0x36, 0x1E, 0x9E}, false, 0x36},
      {"right Ctrl after its E0", {kE0, kCtrl}, true, 0x1D},
      {"Caps Lock", {0x3A, 0xBA}, false, 0x3A},
      {"Scroll Lock", {0x46}, true, 0x46},
      {"a letter", {0x1E, 0x9E}, false, 0},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what, c.bytes);
    ShiftKeyFixture f;
    f.send(c.bytes);
    EXPECT_EQ(ShiftKeyPressed(f.machine, f.data), c.pressed);
    // Both reads consume what they return, so asking again gives false and 0.
    EXPECT_FALSE(ShiftKeyPressed(f.machine, f.data));
    EXPECT_EQ(LastShiftKey(f.machine, f.data), c.last);
    EXPECT_EQ(LastShiftKey(f.machine, f.data), 0);
    EXPECT_EQ(f.unfinished_bytes(), "");
  }
}

TEST(ShiftKeyHandler, TheBiosStillSeesEveryByte) {
  ShiftKeyFixture f;
  f.send({kLeftShift, 0x1E, 0x9E, kLeftShiftUp, 0x3A, 0xBA});
  // 0x1E41 is a capital A, so the BIOS saw Left Shift go down; the state afterwards holds Caps
  // Lock alone, so it saw the release too.
  EXPECT_EQ(f.take_keys(), std::vector<uint16_t>{0x1E41});
  EXPECT_EQ(f.shift_state(), pc::shift::kCapsLock);
  // Copy and clear leave the interrupt flag on for the main program.
  ShiftKeyPressed(f.machine, f.data);
  EXPECT_TRUE(f.machine.interrupts_enabled());
}

struct NoRebootFixture : HookFixture {
  NoRebootFixture() {
    LoadNoRebootHandler(machine, hook);
    InstallKeyHook(machine, hook);
  }
};

TEST(NoRebootHandler, EveryDelIsDroppedSoCtrlAltDelDoesNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"Ctrl+Alt+grey Del", {kCtrl, kAlt, kE0, 0x53, kE0, 0xD3, kAltUp, kCtrlUp}},
      {"Ctrl+Alt+keypad .", {kCtrl, kAlt, 0x53, 0xD3, kAltUp, kCtrlUp}},
      {"grey Del", {kE0, 0x53, kE0, 0xD3}},
      {"keypad . with Num Lock", {kNumLock, kNumLockUp, 0x53, 0xD3}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what, c.bytes);
    NoRebootFixture f;
    f.send(c.bytes);
    // A Del that reached the BIOS would either throw MachineReset out of send() or leave a key
    // word here.
    EXPECT_EQ(f.take_keys(), std::vector<uint16_t>{});
    EXPECT_EQ(f.unfinished_bytes(), "");
    // The key after it is typed as itself, with no modifier left behind.
    f.send({0x1E, 0x9E});
    EXPECT_EQ(f.take_keys(), std::vector<uint16_t>{0x1E61});
    EXPECT_EQ(f.shift_state() & ~pc::shift::kNumLock, 0);
  }
}

TEST(NoRebootHandler, OnceRemovedCtrlAltDelResetsTheMachineAgain) {
  NoRebootFixture f;
  f.send({kCtrl, kAlt, 0x53, 0xD3, kAltUp, kCtrlUp});
  RemoveKeyHook(f.machine, f.hook);
  // The base fixture reads bios_vector before the derived constructor installs the hook, so this
  // compares with the vector from before the installation.
  EXPECT_EQ(f.machine.vectors().get(pc::vec::kKeyboard), f.bios_vector);
  EXPECT_THROW(f.send({kCtrl, kAlt, 0x53}), pc::MachineReset);
}

}  // namespace
}  // namespace kbdemos
