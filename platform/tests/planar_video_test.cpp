/*
 * Drives the four-plane video memory through the ports and the window at 0xA0000, as a guest
 * program would, then checks single planes or pixel colours. A read loads the latches and the next
 * write merges them with the CPU byte under the controller's registers, so the order of register
 * set, read and write matters. Registers keep their values between steps.
 */
#include <gtest/gtest.h>

#include "platform/machine/bios/bios_video.h"
#include "platform/machine/graphics_pixels.h"
#include "platform/machine/machine.h"

namespace pc {
namespace {

namespace gc = graphics_controller;

constexpr uint32_t kA000 = 0xA0000;

void set_gc(Machine& m, int reg, uint8_t value) {
  m.out(port::kGraphicsIndex, static_cast<uint8_t>(reg));
  m.out(port::kGraphicsData, value);
}
void set_map_mask(Machine& m, uint8_t planes) {
  m.out(port::kSequencerIndex, sequencer::kMapMask);
  m.out(port::kSequencerData, planes);
}
// Leaves the controller in read and write mode 0 with this plane selected, and its read reloads
// the latches from this offset. A caller that needs another mode must set it again afterwards.
uint8_t read_plane(Machine& m, uint32_t offset, int plane) {
  set_gc(m, gc::kMode, 0);
  set_gc(m, gc::kReadMapSelect, static_cast<uint8_t>(plane));
  return m.memory().read8(kA000 + offset);
}

TEST(PlanarVideo, EachAdapterSetsOnlyTheModesItHas) {
  struct Case {
    AdapterKind adapter;
    uint8_t request;
    uint8_t mode;  // what the BIOS sets
    int rows;
    int char_height;
  };
  // A request the adapter lacks falls back to its text mode: 3 on the colour adapters, 7 on the
  // MDA. In the planar modes the rows are the height over the character height: 480 / 16 = 30 and
  // 350 / 14 = 25.
  const Case cases[] = {
      {AdapterKind::vga, 0x12, 0x12, 30, 16}, {AdapterKind::vga, 0x10, 0x10, 25, 14},
      {AdapterKind::ega, 0x10, 0x10, 25, 14}, {AdapterKind::ega, 0x12, 0x03, 25, 14},
      {AdapterKind::cga, 0x10, 0x03, 25, 8},  {AdapterKind::cga, 0x06, 0x06, 25, 8},
      {AdapterKind::mda, 0x12, 0x07, 25, 14}, {AdapterKind::vga, 0x11, 0x03, 25, 16},
  };
  for (const Case& c : cases) {
    Machine m(MachineConfig{c.adapter});
    Registers r;
    r.set_ah(0x00);
    r.set_al(c.request);
    m.intr(0x10, r);
    std::string where = std::string(adapter_name(c.adapter)) + " mode " + std::to_string(c.request);
    EXPECT_EQ(m.video_mode(), c.mode) << where;
    EXPECT_EQ(m.bda8(bda::kRows) + 1, c.rows) << where;
    EXPECT_EQ(m.bda16(bda::kCharHeight), c.char_height) << where;
    bool planar = c.mode == 0x10 || c.mode == 0x12;
    EXPECT_EQ(m.memory().mapped_device() == &m.planar_video(), planar) << where;
    EXPECT_EQ(m.graphics_mode(), planar || c.mode == 6) << where;
  }
  EXPECT_EQ(highest_graphics_mode(AdapterKind::vga), 0x12);
  EXPECT_EQ(highest_graphics_mode(AdapterKind::ega), 0x10);
  EXPECT_EQ(highest_graphics_mode(AdapterKind::cga), 0x06);
  EXPECT_EQ(highest_graphics_mode(AdapterKind::mda), 0);
}

TEST(PlanarVideo, WriteModeTwoPaintsThePixelsTheBitMaskLetThrough) {
  Machine m;
  bios_set_video_mode(m, 0x12);
  set_gc(m, gc::kMode, 2);
  set_gc(m, gc::kBitMask, 0x81);
  (void)m.memory().read8(kA000 + 5);  // loads the latches, as a driver does before its write
  m.memory().write8(kA000 + 5, 0x0B);
  // 0x0B is binary 1011, so planes 0, 1 and 3 take ones at the mask's bits and plane 2 takes
  // zeros. Mask 0x81 picks the first and last pixel of byte 5, which are x 40 and 47.
  EXPECT_EQ(read_plane(m, 5, 0), 0x81);
  EXPECT_EQ(read_plane(m, 5, 1), 0x81);
  EXPECT_EQ(read_plane(m, 5, 2), 0x00);
  EXPECT_EQ(read_plane(m, 5, 3), 0x81);
  const GraphicsModeInfo& mode = *graphics_mode_info(0x12);
  EXPECT_EQ(graphics_pixel(m, mode, 40, 0), 0x0B);
  EXPECT_EQ(graphics_pixel(m, mode, 47, 0), 0x0B);
  EXPECT_EQ(graphics_pixel(m, mode, 41, 0), 0);
  // The next pixel keeps the first ones: the bits outside the mask come from the latches.
  set_gc(m, gc::kMode, 2);
  set_gc(m, gc::kBitMask, 0x40);
  (void)m.memory().read8(kA000 + 5);
  m.memory().write8(kA000 + 5, 0x04);
  EXPECT_EQ(graphics_pixel(m, mode, 40, 0), 0x0B);
  EXPECT_EQ(graphics_pixel(m, mode, 41, 0), 0x04);
}

TEST(PlanarVideo, WriteModeZeroRotatesCombinesAndHonoursSetResetAndTheMapMask) {
  struct Case {
    const char* what;
    // The low three bits rotate the CPU byte right; bits 3 and 4 choose how it meets the latches:
    // 0x08 and, 0x10 or, 0x18 xor.
    uint8_t rotate;  // data rotate register
    uint8_t enable_set_reset;
    uint8_t set_reset;
    uint8_t map_mask;
    uint8_t cpu;
    uint8_t expected[4];  // planes after the write; each starts as 0xF0
  };
  // Against latches of 0xF0, 0x3C gives 0x30, 0xFC and 0xCC under and, or and xor. In the last row
  // planes 0 and 1 ignore the CPU byte: set/reset bit 0 is set and fills plane 0 with ones, bit 1
  // is clear and fills plane 1 with zeros.
  const Case cases[] = {
      {"replace", 0x00, 0x0, 0x0, 0xF, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
      {"map mask", 0x00, 0x0, 0x0, 0x5, 0x3C, {0x3C, 0xF0, 0x3C, 0xF0}},
      {"rotate 4", 0x04, 0x0, 0x0, 0xF, 0x3C, {0xC3, 0xC3, 0xC3, 0xC3}},
      {"and", 0x08, 0x0, 0x0, 0xF, 0x3C, {0x30, 0x30, 0x30, 0x30}},
      {"or", 0x10, 0x0, 0x0, 0xF, 0x3C, {0xFC, 0xFC, 0xFC, 0xFC}},
      {"xor", 0x18, 0x0, 0x0, 0xF, 0x3C, {0xCC, 0xCC, 0xCC, 0xCC}},
      {"set/reset", 0x00, 0x3, 0x1, 0xF, 0x3C, {0xFF, 0x00, 0x3C, 0x3C}},
  };
  for (const Case& c : cases) {
    Machine m;
    bios_set_video_mode(m, 0x12);
    m.memory().write8(kA000 + 9, 0xF0);  // after the mode set: all planes, replace
    set_gc(m, gc::kDataRotate, c.rotate);
    set_gc(m, gc::kEnableSetReset, c.enable_set_reset);
    set_gc(m, gc::kSetReset, c.set_reset);
    set_map_mask(m, c.map_mask);
    (void)m.memory().read8(kA000 + 9);
    m.memory().write8(kA000 + 9, c.cpu);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(read_plane(m, 9, p), c.expected[p]) << c.what << " plane " << p;
  }
}

TEST(PlanarVideo, LatchCopiesModeThreeAndColourCompare) {
  Machine m;
  bios_set_video_mode(m, 0x10);
  set_gc(m, gc::kMode, 2);
  m.memory().write8(kA000 + 1, 0x06);  // a whole byte of colour 6
  // Write mode 1 copies the four latches: a byte moved in one read and one write.
  set_gc(m, gc::kMode, 1);
  (void)m.memory().read8(kA000 + 1);
  // The CPU byte is ignored in this mode: planes 1 and 2 arrive as 0xFF, planes 0 and 3 as 0x00.
  m.memory().write8(kA000 + 200, 0x00);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(read_plane(m, 200, p), read_plane(m, 1, p)) << "plane " << p;
  // Write mode 3: set/reset gives the colour, the rotated byte and the bit mask the pixels.
  set_gc(m, gc::kMode, 3);
  set_gc(m, gc::kSetReset, 0x09);
  set_gc(m, gc::kBitMask, 0xF0);
  (void)m.memory().read8(kA000 + 1);
  // 0x3C and 0xF0 leave 0x30, so only pixels 2 and 3 of the byte turn to colour 9; the others come
  // back from the latches as colour 6.
  m.memory().write8(kA000 + 1, 0x3C);
  const GraphicsModeInfo& mode = *graphics_mode_info(0x10);
  EXPECT_EQ(graphics_pixel(m, mode, 8 + 1, 0), 0x06);
  EXPECT_EQ(graphics_pixel(m, mode, 8 + 2, 0), 0x09);
  EXPECT_EQ(graphics_pixel(m, mode, 8 + 3, 0), 0x09);
  EXPECT_EQ(graphics_pixel(m, mode, 8 + 4, 0), 0x06);
  // Read mode 1: set bits where the pixel has the compared colour in the planes that count.
  set_gc(m, gc::kMode, 0x08);
  set_gc(m, gc::kColourCompare, 0x09);
  // A set bit in this register makes its plane count in the comparison; 0x0F compares all four.
  set_gc(m, gc::kColourDontCare, 0x0F);
  EXPECT_EQ(m.memory().read8(kA000 + 1), 0x30);
  set_gc(m, gc::kColourDontCare, 0x06);  // planes 1 and 2 only: colour 6 has them set, 9 none
  set_gc(m, gc::kColourCompare, 0x06);
  EXPECT_EQ(m.memory().read8(kA000 + 1), 0xCF);
}

TEST(PlanarVideo, AModeSetClearsThePlanesAndATextModeGivesTheWindowBack) {
  Machine m;
  bios_set_video_mode(m, 0x12);
  set_gc(m, gc::kMode, 2);
  m.memory().write8(kA000 + 77, 0x0F);
  bios_set_video_mode(m, 0x80 | 0x12);  // bit 7 keeps the memory
  // The first argument is a byte offset, not an x: 77 is the byte written above.
  EXPECT_EQ(m.planar_video().pixel(77, 0), 0x0F);
  bios_set_video_mode(m, 0x12);
  EXPECT_EQ(m.planar_video().pixel(77, 0), 0);
  bios_set_video_mode(m, 0x03);
  m.memory().write8(kA000 + 77, 0x42);
  // With the planes no longer mapped, the write lands in ordinary memory.
  EXPECT_EQ(m.memory().data()[kA000 + 77], 0x42);
  EXPECT_EQ(m.planar_video().pixel(77, 0), 0);
  EXPECT_FALSE(m.graphics_mode());
}

}  // namespace
}  // namespace pc
