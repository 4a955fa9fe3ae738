#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

// What a program could see of a delay: when its handlers ran, and the state
// the machine was left in.
struct Seen {
  std::vector<uint64_t> tick_hook_us;
  std::vector<uint64_t> key_hook_us;
  uint64_t end_us = 0;
  uint32_t bios_ticks = 0;
  uint8_t midnight = 0;
  uint16_t key_buffer_tail = 0;
  bool operator==(const Seen&) const = default;
};

struct DelayCase {
  const char* what;
  bool hook_ticks;  // a program's own handler on the user tick
  bool hook_keys;   // and on the keyboard (it chains to the BIOS's)
  int key_bytes;    // make and break bytes queued before the delay
  bool interrupts_off;
  uint32_t ticks_before_midnight;  // 0: the count starts at 0
  uint32_t ms;
};

Seen run(const DelayCase& s, bool step_each_ms) {
  Machine m(MachineConfig{AdapterKind::vga, Clock::Kind::virtual_time});
  Seen seen;
  if (s.hook_ticks) {
    FarPtr hook = m.vectors().register_program(
        "tick", [&](Registers&) { seen.tick_hook_us.push_back(m.clock().now_us()); });
    m.vectors().set(vec::kUserTick, hook);
  }
  if (s.hook_keys) {
    FarPtr bios = m.vectors().get(vec::kKeyboard);
    FarPtr hook = m.vectors().register_program("keys", [&, bios](Registers& regs) {
      seen.key_hook_us.push_back(m.clock().now_us());
      m.vectors().call(bios, regs);
    });
    m.vectors().set(vec::kKeyboard, hook);
  }
  if (s.ticks_before_midnight) m.set_bda32(bda::kTicks, 0x1800B0 - s.ticks_before_midnight);
  for (int i = 0; i < s.key_bytes; ++i) m.keyboard().push(static_cast<uint8_t>(i % 2 ? 0x9E : 0x1E));
  if (s.interrupts_off) m.cli();
  if (step_each_ms) {
    // The machine polled once a millisecond all through the delay.
    for (uint32_t i = 0; i < s.ms; ++i) {
      m.clock().advance_us(999);
      m.poll();
    }
    m.poll();
  } else {
    m.delay_ms(s.ms);
  }
  seen.end_us = m.clock().now_us();
  seen.bios_ticks = m.bda32(bda::kTicks);
  seen.midnight = m.bda8(bda::kMidnight);
  seen.key_buffer_tail = m.bda16(bda::kKbdTail);
  return seen;
}

// A delay in virtual time jumps from one thing a program could see to the
// next; what it sees is what a machine polled every millisecond shows.
TEST(Delay, VirtualTimeShowsWhatPollingEveryMillisecondShows) {
  const DelayCase cases[] = {
      {"the BIOS's ticks alone", false, false, 0, false, 0, 10'000},
      {"a program's tick handler", true, false, 0, false, 0, 10'000},
      {"keys during the delay, a keyboard hook", false, true, 6, false, 0, 300},
      {"keys and a tick handler", true, true, 6, false, 0, 2'000},
      {"interrupts off", true, true, 4, true, 0, 1'000},
      {"over midnight, the BIOS's ticks", false, false, 0, false, 5, 1'000},
      {"over midnight, a tick handler", true, false, 0, false, 5, 1'000},
      {"no time at all", true, false, 0, false, 0, 0},
  };
  for (const DelayCase& s : cases) {
    PC_CASE(s.what);
    Seen stepped = run(s, true);
    Seen jumped = run(s, false);
    EXPECT_EQ(jumped, stepped);
    if (s.hook_ticks && !s.interrupts_off && s.ms >= 1000) {
      EXPECT_FALSE(jumped.tick_hook_us.empty());
    }
  }
}

// The longest wait a key script can ask for passes at once, the BIOS's count
// as every tick of it would have left it.
TEST(Delay, TheLongestWaitCostsNothing) {
  Machine m(MachineConfig{AdapterKind::vga, Clock::Kind::virtual_time});
  m.delay_ms(UINT32_MAX);
  EXPECT_GE(m.clock().now_us(), uint64_t{UINT32_MAX} * 1000);
  auto ticks = static_cast<uint64_t>(static_cast<double>(m.clock().now_us()) * 1193182.0 / 65536.0 / 1e6);
  EXPECT_EQ(m.bda32(bda::kTicks), ticks % 0x1800B0);
  EXPECT_EQ(m.bda8(bda::kMidnight), 1);
}

}  // namespace
}  // namespace pc
