#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/machine/bios/bios_keyboard.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

// Key service function 0 hides the enhanced keyboard's own extended codes from
// programs written for the 84-key keyboard, but a code no keyboard makes was put
// in the buffer by a program (a keyboard hook) for its own reads.
TEST(BiosKeyboardService, Function0PassesCodesStoredByProgramsAndHidesEnhancedKeys) {
  struct Case {
    uint16_t stored;
    bool delivered;
  };
  const Case cases[] = {
      {0xAE00, true},   // Alt+keypad Home as a keyboard hook stores it
      {0xBA00, true},   // Alt+keypad Del
      {0x8500, false},  // F11
      {0xA600, false},  // Alt+keypad Enter
      {0x8400, true},   // Ctrl+PgUp, an 84-key code
  };
  for (const Case& c : cases) {
    PC_CASE(testing::Hex(c.stored));
    Machine machine;
    ASSERT_TRUE(bios_store_key(machine, c.stored));
    ASSERT_TRUE(bios_store_key(machine, 0x1E61));
    Registers r;
    r.set_ah(0x00);
    machine.intr(vec::kKeyboardService, r);
    EXPECT_EQ(r.ax, c.delivered ? c.stored : 0x1E61);
  }
}

TEST(BiosKeyboardService, TheConsoleReadsAStoredCodeAsZeroThenTheCode) {
  Machine machine;
  Runtime runtime(machine);
  Console console(machine, runtime);
  ASSERT_TRUE(bios_store_key(machine, 0xB200));
  EXPECT_TRUE(console.key_pressed());
  EXPECT_EQ(console.read_key(), 0);
  EXPECT_TRUE(console.key_pressed());
  EXPECT_EQ(static_cast<uint8_t>(console.read_key()), 178);
}

}  // namespace
}  // namespace pc
