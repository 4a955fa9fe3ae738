#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/file_size_limit.h"
#include "platform/testing/run_program_for_test.h"
#include "screenlib/tests/screenlib_fixture.h"

namespace screenlib {
namespace {

namespace fs = std::filesystem;
using testing::LibFixture;

using pc::testing::read_file;
using pc::testing::TempCurrentDir;
using pc::testing::write_file;

// Fills the screen through the library so that neighbouring cells differ in both bytes, which
// exposes a shifted or swapped copy. Cell (1,1) gets attribute 8 and character 4; cell (80,25)
// gets attribute 585 & 0xFF = 73 and character 155.
void draw_pattern(LibFixture& f) {
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x)
      f.lib.Wrtchr(static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                   static_cast<uint16_t>((x * 7 + y) & 0xFF), static_cast<uint16_t>((x + y * 3) & 0xFF));
}

TEST(ScreenFiles, BinaryFileIsTheScreenImage) {
  TempCurrentDir dir;
  LibFixture f;
  draw_pattern(f);
  f.lib.SAVE_SCN("DEMO.Scn");
  EXPECT_EQ(f.runtime.io_result(), 0);
  std::string file = read_file("DEMO.Scn");
  // 80 columns by 25 rows at two bytes a cell, with no header; the character comes before its
  // attribute.
  ASSERT_EQ(file.size(), 4000u);
  EXPECT_EQ(static_cast<uint8_t>(file[0]), f.char_at(1, 1));
  EXPECT_EQ(static_cast<uint8_t>(file[1]), f.attr_at(1, 1));
  EXPECT_EQ(static_cast<uint8_t>(file[3998]), f.char_at(80, 25));
  EXPECT_EQ(static_cast<uint8_t>(file[3999]), f.attr_at(80, 25));
  // Column 9 of row 5 lies at 4 * 160 + 8 * 2 = 656, which confirms row-by-row order away from the
  // corners.
  EXPECT_EQ(static_cast<uint8_t>(file[(5 - 1) * 160 + (9 - 1) * 2]), f.char_at(9, 5));
  // The scratch file must be gone once a save has succeeded.
  EXPECT_FALSE(fs::exists("DEMO.$$$"));

  std::string screen = file;
  f.fill_screen(' ', 7);
  f.lib.LOAD_SCN("DEMO.Scn");
  EXPECT_EQ(f.runtime.io_result(), 0);
  // Maps a cell index back to 1-based coordinates: i = 81 gives x = 2, y = 2 and file bytes 162
  // and 163.
  for (int i = 0; i < 2000; ++i) {
    int x = i % 80 + 1, y = i / 80 + 1;
    ASSERT_EQ(f.char_at(x, y), static_cast<uint8_t>(screen[i * 2])) << x << "," << y;
    ASSERT_EQ(f.attr_at(x, y), static_cast<uint8_t>(screen[i * 2 + 1])) << x << "," << y;
  }
}

TEST(ScreenFiles, MonochromeMemoryWhenTheEquipmentWordSaysSo) {
  TempCurrentDir dir;
  LibFixture f(pc::AdapterKind::mda);
  f.lib.Wrtchr(1, 1, 7, 'M');
  f.lib.SAVE_SCN("MONO.Scn");
  EXPECT_EQ(read_file("MONO.Scn")[0], 'M');
}

TEST(ScreenFiles, SnowFreeCopiesOnCga) {
  TempCurrentDir dir;
  LibFixture f(pc::AdapterKind::cga);
  // Without snow checking the comparison of counts below would prove nothing.
  ASSERT_TRUE(f.console.check_snow());
  draw_pattern(f);
  f.lib.SAVE_SCN("CGA.Scn");
  // Taken after the drawing and the save, so a difference can only come from the load's writes to
  // video memory.
  uint64_t snow = f.machine.snow_writes();
  f.lib.LOAD_SCN("CGA.Scn");
  EXPECT_EQ(f.runtime.io_result(), 0);
  EXPECT_EQ(f.machine.snow_writes(), snow);
  // The copy must not return with interrupts left disabled.
  EXPECT_TRUE(f.machine.interrupts_enabled());
  EXPECT_EQ(read_file("CGA.Scn").size(), 4000u);
}

TEST(ScreenFiles, FailedSaveKeepsTheOldFile) {
  TempCurrentDir dir;
  LibFixture f;
  write_file("OLD.Scn", "previous");
  // The disk takes no more than 100 bytes of a file: the save fails, the error
  // is pending, the old file is untouched and nothing is left beside it. A
  // folder of the user's under the name the scratch file once had is no
  // obstacle and stays.
  fs::create_directory("OLD.$$$");
  draw_pattern(f);
  {
    pc::testing::FileSizeLimit limit(100);
    f.lib.SAVE_SCN("OLD.Scn");
  }
  EXPECT_NE(f.runtime.io_result(), 0);
  EXPECT_EQ(read_file("OLD.Scn"), "previous");
  EXPECT_TRUE(fs::is_directory("OLD.$$$"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
  // A save into a directory that does not exist fails the same way.
  f.lib.SAVE_SCN("NODIR\\X.Scn");
  EXPECT_NE(f.runtime.io_result(), 0);
}

TEST(ScreenFiles, ShortAndMissingFilesOnLoad) {
  TempCurrentDir dir;
  LibFixture f;
  f.fill_screen('o', 0x1F);
  f.lib.SAVE_SCN("FULL.Scn");  // the buffer now holds the 'o' screen
  ASSERT_EQ(f.runtime.io_result(), 0);

  // A missing file: the screen and the buffer stay, the failure is pending.
  f.fill_screen('w', 7);
  f.lib.LOAD_SCN("NONE.Scn");
  EXPECT_EQ(f.runtime.io_result(), pc::rterr::kFileNotFound);
  EXPECT_EQ(f.char_at(1, 1), 'w');
  EXPECT_EQ(f.lib.ScreenBuf[0], 'o');

  // A short file fills the start of the buffer; the rest comes from the buffer.
  write_file("SHORT.Scn", std::string("AaBb"));
  // Four bytes make two cells, 'A' with attribute 'a' and 'B' with 'b'. Cell 3 onwards shows the
  // 'o' screen kept in ScreenBuf, not the 'w' screen, so the whole buffer is displayed even though
  // the read is reported as failed.
  f.lib.LOAD_SCN("SHORT.Scn");
  EXPECT_EQ(f.runtime.io_result(), pc::rterr::kDiskRead);
  EXPECT_EQ(f.text(1, 1, 3), "ABo");
  EXPECT_EQ(f.attr_at(1, 1), 'a');
  EXPECT_EQ(f.attr_at(3, 1), 0x1F);
  EXPECT_EQ(f.char_at(80, 25), 'o');
}

TEST(ScreenFiles, TextFileFormat) {
  TempCurrentDir dir;
  LibFixture f;
  f.fill_screen(' ', 7);
  f.lib.Wrttxt(1, 2, 7, "HELLO");
  f.lib.Wrtchr(80, 3, 7, 0xC4);
  f.lib.Wrtchr(3, 4, 7, 0);
  f.lib.SAVETXT("DEMO.ASC");
  std::string text = read_file("DEMO.ASC");
  // Trailing blanks are dropped, so row 1 is an empty line, while blanks before a character stay.
  // Character 0 in row 4 counts as text, not as a blank; it is appended as a char because a string
  // literal would end at it.
  std::string expected =
      "\r\nHELLO\r\n" + std::string(79, ' ') + "\xC4\r\n" + std::string("  ") + '\0' + "\r\n";
  for (int i = 5; i <= 25; ++i) expected += "\r\n";
  EXPECT_EQ(text, expected);
}

TEST(ScreenFiles, ShowTxtCutsLinesAndRows) {
  TempCurrentDir dir;
  LibFixture f;
  std::string text;
  for (int i = 1; i <= 30; ++i)
    text += (i == 2 ? std::string(100, 'L') : "line" + std::to_string(i)) + "\r\n";
  write_file("LONG.ASC", text);
  f.fill_screen('#', 0x4E);
  f.lib.ShowTxt("LONG.ASC", 15);
  EXPECT_EQ(f.text(1, 1, 6), "line1 ");
  EXPECT_EQ(f.text(1, 2, 80), std::string(80, 'L'));
  EXPECT_EQ(f.char_at(1, 3), 'l');
  EXPECT_EQ(f.text(1, 25, 7), "line25 ");
  // Column 70 is past the end of "line25": the colour applies to the blank part of a row as well.
  EXPECT_EQ(f.attr_at(70, 25), 15);
  EXPECT_EQ(f.attr_at(1, 1), 15);

  // Fewer lines leave the remaining rows blank; a lone LF also ends a line.
  write_file("TWO.ASC", "ab\ncd");
  // The lower-case name finds TWO.ASC, and the last line shows although no line end follows it.
  f.lib.ShowTxt("two.asc", 7);
  EXPECT_EQ(f.text(1, 1, 3), "ab ");
  EXPECT_EQ(f.text(1, 2, 3), "cd ");
  EXPECT_EQ(f.text(1, 3, 80), std::string(80, ' '));
}

TEST(ScreenFiles, ShowTxtOfAMissingFileReportsAndKeepsTheScreen) {
  TempCurrentDir dir;
  LibFixture f;
  f.fill_screen('#', 7);
  // The error report waits for Esc; with no key to read, the script would end with an exception.
  f.type("<Esc>");
  f.lib.ShowTxt("NOFILE.ASC", 15);
  EXPECT_EQ(f.tones_of(640), 2u);
  EXPECT_EQ(f.text(1, 1, 80), std::string(80, '#'));
  // The report uses columns 1 to 55 of row 25, so column 56 must be untouched.
  EXPECT_EQ(f.char_at(56, 25), '#');
}

TEST(ScreenFiles, FileExistLeavesNoErrorBehind) {
  TempCurrentDir dir;
  LibFixture f;
  write_file("HERE.TXT", "x");
  fs::create_directory("ADIR");
  EXPECT_TRUE(f.lib.FileExist("HERE.TXT"));
  EXPECT_TRUE(f.lib.FileExist("here.txt"));
  EXPECT_FALSE(f.lib.FileExist("GONE.TXT"));
  EXPECT_FALSE(f.lib.FileExist("ADIR"));
  // The two lookups that returned false, for a missing name and for a directory, must not leave an
  // error for the caller's next check.
  EXPECT_EQ(f.runtime.pending_io(), 0);

  // A failure still pending from earlier neither hides the file nor gets lost.
  f.lib.LOAD_SCN("GONE.Scn");
  EXPECT_TRUE(f.lib.FileExist("HERE.TXT"));
  EXPECT_EQ(f.runtime.io_result(), pc::rterr::kFileNotFound);
}

}  // namespace
}  // namespace screenlib
