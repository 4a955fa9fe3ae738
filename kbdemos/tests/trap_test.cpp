#include "kbdemos/trap.h"

#include <gtest/gtest.h>

#include "kbdemos/morekeys.h"
#include "kbdemos/no_reboot_handler.h"
#include "kbdemos/noreboot.h"
#include "kbdemos/shiftkeys.h"
#include "platform/testing/pc_fixture.h"
#include "platform/testing/table_case.h"

namespace kbdemos {
namespace {

TEST(Trap, HexDigits) {
  EXPECT_EQ(HexByte(10), "0A");
  EXPECT_EQ(HexByte(255), "FF");
  EXPECT_EQ(HexByte(0), "00");
  EXPECT_EQ(HexWord(200), "00C8");
  EXPECT_EQ(HexWord(0), "0000");
  EXPECT_EQ(HexWord(65535), "FFFF");
  EXPECT_EQ(HexWord(0x1A2B), "1A2B");
}

// A program that installs the trap and then divides by zero.
void DividesByZero(pc::Pc& pc, NoRebootState& state) {
  LoadNoRebootHandler(pc.machine, state.hook);
  InstallTrap(pc, state.trap, state.hook);
  volatile int divisor = 0;
  pc::checked_div(pc.runtime, 1, static_cast<int>(divisor));
}

// A program whose window is closed after the trap is in place.
void ClosedByTheHost(pc::Pc& pc, NoRebootState& state) {
  LoadNoRebootHandler(pc.machine, state.hook);
  InstallTrap(pc, state.trap, state.hook);
  pc.machine.end_by_host(pc::kHostEndStatus);
}

// Whichever way a demonstration ends, the keyboard vector is back before any other
// exit procedure runs, the exit chain is as it was, and the BIOS is in charge of
// Ctrl+Alt+Del again.
TEST(Trap, EveryEndPutsTheKeyboardVectorBackFirst) {
  struct Case {
    const char* what;
    const char* script;
    std::function<void(pc::Pc&)> program;
    int status;
  };
  MoreKeysState morekeys;
  ShiftKeysState shiftkeys;
  NoRebootState noreboot;
  const Case cases[] = {
      {"morekeys, Esc", "a<Esc>", [&](pc::Pc& pc) { MoreKeys(pc, morekeys); }, 0},
      {"morekeys, Ctrl-Break", "a<Ctrl-Break>", [&](pc::Pc& pc) { MoreKeys(pc, morekeys); }, 255},
      {"shiftkeys, Ctrl-Break", "<Make:2A><Break:2A><Ctrl-Break>",
       [&](pc::Pc& pc) { ShiftKeys(pc, shiftkeys); }, 255},
      {"noreboot, empty line", "abc<Enter><Enter>", [&](pc::Pc& pc) { NoReboot(pc, noreboot); }, 0},
      {"noreboot, Ctrl-Break", "ab<Ctrl-Break>", [&](pc::Pc& pc) { NoReboot(pc, noreboot); }, 255},
      {"division by zero", "", [&](pc::Pc& pc) { DividesByZero(pc, noreboot); }, 200},
      {"window closed", "", [&](pc::Pc& pc) { ClosedByTheHost(pc, noreboot); }, pc::kHostEndStatus},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what, c.script);
    morekeys = {};
    shiftkeys = {};
    noreboot = {};
    pc::testing::PcFixture run("kbdemos_test");
    run.type(c.script);
    pc::Machine& machine = run.pc.machine;
    pc::FarPtr vector_before = machine.vectors().get(pc::vec::kKeyboard);
    // An exit procedure installed before the program's own: it runs after the trap.
    pc::FarPtr vector_seen{};
    pc::FarPtr chain_before = run.pc.runtime.register_exit_proc(
        "earlier exit procedure", [&] { vector_seen = machine.vectors().get(pc::vec::kKeyboard); });
    run.pc.runtime.set_exit_proc(chain_before);

    EXPECT_EQ(run.run(c.program), c.status);
    EXPECT_EQ(vector_seen, vector_before);
    EXPECT_EQ(machine.vectors().get(pc::vec::kKeyboard), vector_before);
    EXPECT_TRUE(run.pc.runtime.exit_proc().is_nil());

    machine.keyboard().push({0x1D, 0x38, 0x53});
    EXPECT_THROW(for (int i = 0; i < 10; ++i) machine.poll(), pc::MachineReset);
  }
}

}  // namespace
}  // namespace kbdemos
