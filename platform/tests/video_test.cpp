#include <gtest/gtest.h>

#include "platform/machine/bios/bios_video.h"
#include "platform/testing/machine_fixture.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::MachineFixture;

TEST(Video, AdaptersSetModeSegmentAndEquipmentBits) {
  struct Case {
    AdapterKind adapter;
    uint8_t mode;
    uint16_t segment;
    int equipment_video;
  };
  const Case cases[] = {{AdapterKind::vga, 3, 0xB800, 2},
                        {AdapterKind::ega, 3, 0xB800, 2},
                        {AdapterKind::cga, 3, 0xB800, 2},
                        {AdapterKind::mda, 7, 0xB000, 3}};
  for (const Case& c : cases) {
    PC_CASE(adapter_name(c.adapter));
    Machine m(MachineConfig{c.adapter});
    EXPECT_EQ(m.video_mode(), c.mode);
    EXPECT_EQ(m.text_segment(), c.segment);
    // Bits 4 and 5 of the equipment word give the initial video mode: 2 for 80-column colour, 3
    // for monochrome.
    EXPECT_EQ((m.bda16(bda::kEquipment) >> 4) & 3, c.equipment_video);
    EXPECT_EQ(m.memory().read8((uint32_t{c.segment} << 4) + 1), 0x07);
  }
}

// What a program finds after the boot: every vector on code (the BIOS's own
// services where it has them, a bare return elsewhere) and all of the text
// adapter's video memory blank in grey on black, through a program's reads,
// the front-ends' view, a copy of the memory (a saved machine) and a second
// reset.
TEST(Video, BootLeavesEveryVectorOnCodeAndAllVideoMemoryBlank) {
  struct Case {
    AdapterKind adapter;
    uint32_t begin;
    uint32_t end;
  };
  const Case cases[] = {{AdapterKind::vga, 0xB8000, 0xC0000},
                        {AdapterKind::ega, 0xB8000, 0xC0000},
                        {AdapterKind::cga, 0xB8000, 0xC0000},
                        {AdapterKind::mda, 0xB0000, 0xB8000}};
  auto all_blank = [](const Memory& mem, const Case& c) {
    for (uint32_t a = c.begin; a < c.end; a += 2)
      if (mem.read8(a) != ' ' || mem.read8(a + 1) != 0x07 || mem.data()[a] != ' ' ||
          mem.data()[a + 1] != 0x07)
        return false;
    return true;
  };
  for (const Case& c : cases) {
    PC_CASE(adapter_name(c.adapter));
    Machine m(MachineConfig{c.adapter});
    for (int v = 0; v < 256; ++v) {
      PC_CASE(v);
      FarPtr at = m.vectors().get(static_cast<uint8_t>(v));
      ASSERT_TRUE(m.vectors().is_registered(at));
      std::string expected = v == vec::kTimer             ? "timer"
                             : v == vec::kKeyboard        ? "keyboard interrupt"
                             : v == vec::kVideoService    ? "video service"
                             : v == vec::kKeyboardService ? "keyboard service"
                                                          : "iret";
      EXPECT_EQ(m.vectors().name_of(at), expected);
    }
    EXPECT_TRUE(all_blank(m.memory(), c));
    Memory copy = m.memory();
    EXPECT_TRUE(all_blank(copy, c));
    m.memory().write8(c.begin, 'x');
    m.boot();
    EXPECT_TRUE(all_blank(m.memory(), c));
  }
}

TEST(Video, CursorPlaceAndShapeReachTheDisplayController) {
  Machine m;
  bios_set_cursor(m, 10, 4);
  EXPECT_EQ(m.crtc().cursor_location(), 4 * 80 + 10);
  Registers r;
  r.set_ah(0x01);
  // Bit 5 of the cursor's start line, here in CH, hides it.
  r.cx = 0x2000;
  m.intr(vec::kVideoService, r);
  EXPECT_TRUE(m.crtc().cursor_hidden());
  // A program may also program the controller itself through the BIOS's port.
  m.out(m.bda16(bda::kCrtcPort), 10);
  // Register 10 is the cursor's start line, and the data port follows the index port; writing 0
  // clears the hiding bit.
  m.out(static_cast<uint16_t>(m.bda16(bda::kCrtcPort) + 1), 0);
  EXPECT_FALSE(m.crtc().cursor_hidden());
}

TEST(Video, TeletypeKeepsTheCellsAttributesAndScrolls) {
  Machine m;
  // An attribute set beforehand shows whether teletype output stores the character alone.
  m.memory().write8(0xB8001, 0x4E);
  bios_teletype(m, 'Q');
  EXPECT_EQ(m.memory().read8(0xB8000), 'Q');
  EXPECT_EQ(m.memory().read8(0xB8001), 0x4E);
  bios_set_cursor(m, 0, 24);
  bios_teletype(m, 'Z');
  bios_teletype(m, '\n');
  // The line feed on the last row moved the text up one row and left the cursor on row 24.
  EXPECT_EQ(m.memory().read8(0xB8000 + 23 * 160), 'Z');
  EXPECT_EQ(bios_cursor(m).row, 24);
}

TEST(Video, WindowScrollUpDownAndBlank) {
  Machine m;
  for (int row = 0; row < 5; ++row)
    m.memory().write8(0xB8000 + static_cast<uint32_t>(row * 160), static_cast<uint8_t>('A' + row));
  // Only rows 1 to 3 move: B is lost, C and D go up, and row 3 is blanked with attribute 0x17. The
  // rows then read A, C, D, blank, E.
  bios_scroll(m, true, 1, 0x17, 1, 0, 3, 79);
  EXPECT_EQ(m.memory().read8(0xB8000 + 160), 'C');
  EXPECT_EQ(m.memory().read8(0xB8000 + 3 * 160), ' ');
  EXPECT_EQ(m.memory().read8(0xB8000 + 3 * 160 + 1), 0x17);
  EXPECT_EQ(m.memory().read8(0xB8000 + 4 * 160), 'E');
  bios_scroll(m, false, 2, 0x07, 0, 0, 4, 79);
  // Two rows down over the whole block brings A from row 0 to row 2.
  EXPECT_EQ(m.memory().read8(0xB8000 + 2 * 160), 'A');
  // A count of 0 blanks the whole window. It ends at column 9, whose attribute is at offset 19, so
  // offset 21 must be untouched.
  bios_scroll(m, true, 0, 0x70, 0, 0, 0, 9);
  EXPECT_EQ(m.memory().read8(0xB8000 + 19), 0x70);
  EXPECT_NE(m.memory().read8(0xB8000 + 21), 0x70);
}

TEST(Video, StatusPortFollowsTheRasterOfTheAdapter) {
  // Over one frame of a CGA the port must show horizontal blanks line after line
  // and one vertical retrace, on the virtual clock.
  Machine m(MachineConfig{AdapterKind::cga});
  int blank_edges = 0, retrace_reads = 0;
  uint8_t last = 0;
  for (int i = 0; i < 17000; ++i) {
    uint8_t s = m.in(port::kColourStatus);
    // Counts only the change from 0 to 1, since one blank spans several reads.
    if ((s & 1) && !(last & 1)) ++blank_edges;
    if (s & 8) ++retrace_reads;
    last = s;
  }
  // The bounds lie around 200, the number of picture lines in a CGA frame.
  EXPECT_GE(blank_edges, 195);
  EXPECT_LE(blank_edges, 210);
  EXPECT_GT(retrace_reads, 500);
}

}  // namespace
}  // namespace pc
