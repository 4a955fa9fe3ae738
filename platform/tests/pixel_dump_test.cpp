/*
 * Pokes one byte into video memory in each graphics mode and expects it back as a single pixel of
 * the PGM dump and a set bit of the PBM. A small parser separates header from pixels so each is
 * compared alone. A text mode must give no dump and an error string.
 */
#include "platform/frontend/pixel_dump.h"

#include <gtest/gtest.h>

#include "platform/frontend/screen_dump.h"
#include "platform/machine/bios/bios_video.h"
#include "platform/testing/run_program_for_test.h"

namespace pc {
namespace {

// A netpbm file cut into its header and its pixel bytes.
struct Netpbm {
  std::string magic;
  // A P4 header carries no maxval, so it stays 1 for a PBM.
  int width = 0, height = 0, maxval = 1;
  std::string pixels;
};

Netpbm parse_netpbm(const std::string& bytes) {
  Netpbm out;
  size_t at = 0;
  auto word = [&] {
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    size_t start = at;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    return bytes.substr(start, at - start);
  };
  out.magic = word();
  out.width = std::stoi(word());
  out.height = std::stoi(word());
  if (out.magic == "P5") out.maxval = std::stoi(word());
  // Exactly one byte is skipped here: pixel values 9 to 13 are whitespace codes too, and skipping
  // a run would eat pixels.
  out.pixels = bytes.substr(at + 1);  // one whitespace byte ends the header
  return out;
}

TEST(PixelDump, EveryGraphicsModeAtItsOwnResolution) {
  struct Case {
    AdapterKind adapter;
    uint8_t mode;
    int width, height, maxval;
    uint32_t address;  // of the byte that holds pixels 8-15 of line 1
    uint8_t value;     // written there (a plane write in the sixteen-colour modes)
    uint8_t colour;    // of pixel 8 after it
  };
  const Case cases[] = {
      {AdapterKind::cga, 0x06, 640, 200, 1, 0xB8000 + 0x2000 + 1, 0x80, 1},
      {AdapterKind::cga, 0x04, 320, 200, 3, 0xB8000 + 0x2000 + 2, 0x80, 2},
      {AdapterKind::ega, 0x10, 640, 350, 15, 0xA0000 + 80 + 1, 0x80, 15},
      {AdapterKind::vga, 0x12, 640, 480, 15, 0xA0000 + 80 + 1, 0x80, 15},
  };
  for (const Case& c : cases) {
    Machine m(MachineConfig{c.adapter});
    bios_set_video_mode(m, c.mode);
    m.memory().write8(c.address, c.value);  // after a mode set the planes take a byte whole
    std::string where = "mode " + std::to_string(c.mode);

    Netpbm pgm = parse_netpbm(pixel_dump(m, PixelDumpFormat::pgm).value());
    EXPECT_EQ(pgm.magic, "P5") << where;
    EXPECT_EQ(pgm.width, c.width) << where;
    EXPECT_EQ(pgm.height, c.height) << where;
    EXPECT_EQ(pgm.maxval, c.maxval) << where;
    ASSERT_EQ(pgm.pixels.size(), static_cast<size_t>(c.width * c.height)) << where;
    for (int i = 0; i < c.width * c.height; ++i) {
      uint8_t expected = i == c.width + 8 ? c.colour : 0;
      ASSERT_EQ(static_cast<uint8_t>(pgm.pixels[static_cast<size_t>(i)]), expected)
          << where << " pixel " << i;
    }

    Netpbm pbm = parse_netpbm(pixel_dump(m, PixelDumpFormat::pbm).value());
    EXPECT_EQ(pbm.magic, "P4") << where;
    ASSERT_EQ(pbm.pixels.size(), static_cast<size_t>(c.width / 8 * c.height)) << where;
    EXPECT_EQ(static_cast<uint8_t>(pbm.pixels[static_cast<size_t>(c.width / 8 + 1)]), 0x80) << where;
  }
}

TEST(PixelDump, ATextModeHasNoneAndTheWriteSaysSo) {
  Machine m;
  EXPECT_FALSE(pixel_dump(m, PixelDumpFormat::pgm).has_value());
  testing::TempDir dir;
  std::string path = dir.file("screen.pbm");
  EXPECT_EQ(write_screen(m, path),
            "cannot write " + path + ": the display is in a text mode; pixel dumps are of graphics modes");
  bios_set_video_mode(m, 6);
  EXPECT_EQ(write_screen(m, path), "");
  EXPECT_EQ(testing::read_file(path).size(), std::string("P4\n640 200\n").size() + 80 * 200);
}

}  // namespace
}  // namespace pc
