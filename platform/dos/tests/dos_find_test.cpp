/*
 * Checks directory searches and current directories against real files in temporary folders that
 * are mapped to DOS drives. Most search tests collect names and attributes through one helper and
 * compare them with a whole expected map, so an extra entry fails as surely as a missing one.
 * Others check single fields, the packed times and the byte layout of an entry. The drive tests
 * change the working directory of the whole process, so they do it before they create a Dos and go
 * back at the end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>

#include "platform/testing/dos_fixture.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::DosFixture;

// name -> attribute of everything a search finds.
std::map<std::string, int> search(Dos& dos, const std::string& pattern, uint8_t mask) {
  std::map<std::string, int> found;
  SearchRec rec;
  // Any nonzero result ends the search, so an error looks like an empty folder here. The map also
  // loses the order of the entries; tests that care about either call find_first themselves.
  for (int r = dos.find_first(pattern, mask, rec); r == 0; r = dos.find_next(rec)) found[rec.name] = rec.attr;
  return found;
}

// One entry for each case the searches tell apart: plain, read-only, hidden by its leading dot,
// too long for a DOS name, without an extension, and a folder with a file in it.
struct FindFixture : DosFixture {
  FindFixture() {
    dir.write("a.txt", "hello");
    dir.write("ro.txt", "r");
    ::chmod((dir / "ro.txt").c_str(), 0444);
    dir.write(".hidden", "");
    dir.write("Long File Name.text", "123");
    dir.write("noext", "");
    dir.mkdir("sub");
    dir.write("sub/inner.dat", "");
  }
};

TEST(DosFind, AttributeMasksChooseWhatIsFound) {
  FindFixture fx;
  using M = std::map<std::string, int>;
  // 0x20 is the archive bit; 0x21 adds the read-only bit 0x01, which comes from the file's 0444
  // permissions.
  const M normal = {{"A.TXT", 0x20}, {"RO.TXT", 0x21}, {"LONGFI~1.TEX", 0x20}, {"NOEXT", 0x20}};
  EXPECT_EQ(search(*fx.dos, "D:\\*.*", 0x00), normal);
  EXPECT_EQ(search(*fx.dos, "D:\\*.*", 0x01), normal) << "read-only files come with normal ones anyway";
  M with_dir = normal;
  with_dir["SUB"] = 0x10;
  // The directory bit adds folders to the normal files and does not replace them. The root lists
  // no "." or "..".
  EXPECT_EQ(search(*fx.dos, "D:\\*.*", 0x10), with_dir);
  M with_hidden = normal;
  with_hidden["HIDDEN~1"] = 0x22;
  // The pattern also shows that a small drive letter and a forward slash are accepted.
  EXPECT_EQ(search(*fx.dos, "d:/*.*", 0x02), with_hidden);
  M all = with_dir;
  all["HIDDEN~1"] = 0x22;
  // 0x37 is every attribute bit from 0x01 to 0x20 except 0x08, the volume label.
  EXPECT_EQ(search(*fx.dos, "D:\\*.*", 0x37), all);
  EXPECT_EQ(search(*fx.dos, "D:\\*.*", 0x08), M{}) << "host directories have no volume label";
  // "*" alone is the names without an extension.
  EXPECT_EQ(search(*fx.dos, "D:\\*", 0x10), (M{{"NOEXT", 0x20}, {"SUB", 0x10}}));
}

TEST(DosFind, SubdirectoriesListDotAndDotDot) {
  FindFixture fx;
  EXPECT_EQ(search(*fx.dos, "D:\\SUB\\*.*", 0x10),
            (std::map<std::string, int>{{".", 0x10}, {"..", 0x10}, {"INNER.DAT", 0x20}}));
  SearchRec rec;
  // Asked directly, since the map in search sorts by name and could not show which entry came
  // first.
  ASSERT_EQ(fx.dos->find_first("D:\\SUB\\*.*", 0x10, rec), 0);
  EXPECT_EQ(rec.name, ".") << "they come first";
}

TEST(DosFind, NamesMatchInAnyCaseAndByAlias) {
  FindFixture fx;
  SearchRec rec;
  ASSERT_EQ(fx.dos->find_first("d:\\sub\\INNER.dat", 0, rec), 0);
  EXPECT_EQ(rec.name, "INNER.DAT");
  ASSERT_EQ(fx.dos->find_first("D:\\A.TXT", 0, rec), 0);
  // The size is the length of "hello".
  EXPECT_EQ(rec.size, 5);
  EXPECT_EQ(fx.dos->find_next(rec), doserr::kNoMoreFiles);
  // The alias opens the file it stands for; so does the host's own name.
  TextFile f;
  fx.dos->assign(f, "D:\\LONGFI~1.TEX");
  fx.dos->reset(f);
  EXPECT_EQ(fx.dos->read_line(f), "123");
  fx.dos->close(f);
  ASSERT_EQ(fx.dos->find_first("D:\\long file name.TEXT", 0, rec), 0);
  EXPECT_EQ(rec.name, "LONGFI~1.TEX");
  // Three ways to find nothing: no match in a folder that exists is "no more files", while a
  // missing folder or an unmapped drive is "path not found".
  EXPECT_EQ(fx.dos->find_first("D:\\*.XYZ", 0x37, rec), doserr::kNoMoreFiles);
  EXPECT_EQ(fx.dos->find_first("D:\\NODIR\\*.*", 0x37, rec), doserr::kPathNotFound);
  EXPECT_EQ(fx.dos->find_first("Q:\\*.*", 0x37, rec), doserr::kPathNotFound);
  // Dots are followed in the middle of a path too: into SUB, out again, staying put, and back into
  // SUB.
  EXPECT_EQ(fx.dos->find_first("D:..\\SUB\\..\\.\\SUB\\*.DAT", 0, rec), 0);
  EXPECT_EQ(rec.name, "INNER.DAT");
}

// A name without wildcards finds the one entry that opening it would open:
// its DOS name first, then a host name exactly, then in any case.
TEST(DosFind, ANameWithoutWildcardsFindsOneEntry) {
  DosFixture fx;
  for (const char* name :
       {"readme.txt", "README.TXT", "ReadMe.Txt", "Long File Name.text", "long file name.TEXT"})
    fx.dir.write(name, "");
  using M = std::map<std::string, int>;
  // "readme.txt" gives README.TXT although a host file is spelt exactly so, because DOS names are
  // tried first; that host file is reached as README~2.TXT. "long file name.TEXT" is no DOS name,
  // so the exact host name decides and gives alias 2. In capitals it matches neither way, and the
  // search in any case gives alias 1. Patterns with "?" are held against the DOS names, so they
  // can find both aliases.
  const std::pair<const char*, M> cases[] = {
      {"D:\\readme.txt", {{"README.TXT", 0x20}}},
      {"D:\\README.TXT", {{"README.TXT", 0x20}}},
      {"D:\\ReadMe.Txt", {{"README.TXT", 0x20}}},
      {"D:\\readme.t?t", {{"README.TXT", 0x20}}},
      {"D:\\readme~2.txt", {{"README~2.TXT", 0x20}}},
      {"D:\\Long File Name.text", {{"LONGFI~1.TEX", 0x20}}},
      {"D:\\long file name.TEXT", {{"LONGFI~2.TEX", 0x20}}},
      {"D:\\LONG FILE NAME.TEXT", {{"LONGFI~1.TEX", 0x20}}},
      {"D:\\longfi~?.tex", {{"LONGFI~1.TEX", 0x20}, {"LONGFI~2.TEX", 0x20}}},
      {"D:\\nothing.txt", {}},
  };
  for (const auto& [pattern, want] : cases) {
    PC_CASE(pattern);
    EXPECT_EQ(search(*fx.dos, pattern, 0x37), want);
  }
}

// A file's modification time as find-first gives it: hours, minutes and
// seconds halved in the low word, the date in the high word.
TEST(DosFind, TimesArePackedAsDosPacksThem) {
  struct Case {
    int hour, minute, second;
    uint16_t packed;
  };
  // 12:34:56 packs as 12 << 11 | 34 << 5 | 28 = 0x645C. Seconds are halved and rounded down, so 59
  // is stored as 29 and one second past midnight as 0.
  const Case cases[] = {{12, 34, 56, 0x645C}, {23, 59, 59, 0xBF7D}, {0, 0, 1, 0x0000}};
  for (const Case& c : cases) {
    PC_CASE(c.hour, c.minute, c.second);
    DosFixture fx;
    fx.dir.write("T.TXT", "");
    struct tm local {};
    local.tm_year = 2024 - 1900;
    // Months count from 0 in struct tm, so 2 is March, which the packed date below holds as 3.
    local.tm_mon = 2;
    local.tm_mday = 15;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_sec = c.second;
    // Lets mktime find out whether summer time applies, so the hour stays the local one that is
    // expected back.
    local.tm_isdst = -1;
    const timespec times[2] = {{::mktime(&local), 0}, {::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (fx.dir / "T.TXT").c_str(), times, 0), 0);
    SearchRec rec;
    ASSERT_EQ(fx.dos->find_first("D:\\T.TXT", 0, rec), 0);
    EXPECT_EQ(rec.time & 0xFFFF, c.packed);
    // Years count from 1980: 44 << 9 | 3 << 5 | 15 = 0x586F.
    EXPECT_EQ(rec.time >> 16, (2024 - 1980) << 9 | 3 << 5 | 15);
  }
}

// The parts add up to 43: 21 bytes of fill, 1 of attribute, 4 of time, 4 of size, and 13 for the
// name with its length byte.
TEST(DosFind, EntryLayoutIs43Bytes) {
  DirEntry e;
  e.fill[0] = 4;
  e.attr = 0x21;
  e.time = 0x12345678;
  e.size = 0x01020304;
  e.name = "GO.BAT";
  auto bytes = encode_dir_entry(e);
  EXPECT_EQ(bytes[0], 4);
  EXPECT_EQ(bytes[21], 0x21);
  // Numbers are stored low byte first, so 0x12345678 begins with 0x78 at 22 and ends with 0x12 at
  // 25.
  EXPECT_EQ(bytes[22], 0x78);
  EXPECT_EQ(bytes[25], 0x12);
  EXPECT_EQ(bytes[26], 0x04);
  EXPECT_EQ(bytes[29], 0x01);
  EXPECT_EQ(bytes[30], 6);
  EXPECT_EQ(std::string(bytes.begin() + 31, bytes.begin() + 37), "GO.BAT");
  EXPECT_EQ(bytes[37], 0);
  // Time 0 lies around the start of 1970, which the year field cannot hold, so the date becomes
  // year 0, month 1, day 1.
  EXPECT_EQ(pack_dos_time(0) >> 16, (1u << 5 | 1u)) << "before 1980 is 1/1/1980";
}

TEST(DosDrives, CurrentDirectoryOfEachDrive) {
  testing::TempDir dir;
  dir.mkdir("work/Long Directory");
  char old_cwd[4096];
  ASSERT_NE(::getcwd(old_cwd, sizeof old_cwd), nullptr);
  ASSERT_EQ(::chdir((dir / "work/Long Directory").c_str()), 0);
  DosConfig settings;
  // The drives array counts from A as 0, so 2 is C and 1 is B. The working directory lies below
  // both folders.
  settings.drives[2] = dir.path();
  settings.drives[1] = dir / "work";
  Machine machine;
  Runtime runtime(machine);
  Dos dos(machine, runtime, settings, {}, false);
  // current_dir takes 0 for the current drive and otherwise counts from A as 1, one more than the
  // array above. C becomes the current drive, and B stays at its root.
  EXPECT_EQ(dos.current_dir(0), "C:\\WORK\\LONGDI~1");
  EXPECT_EQ(dos.current_dir(3), "C:\\WORK\\LONGDI~1");
  EXPECT_EQ(dos.current_dir(2), "B:\\");
  EXPECT_EQ(dos.current_dir(1), "A:\\") << "unmapped";
  EXPECT_EQ(dos.current_dir(26), "Z:\\");
  // Relative names are in the current directory; ".." climbs.
  dir.write("work/up.txt", "");
  // The same host file by three routes: up from the current directory, from the current directory
  // of B, and by its full path on C.
  EXPECT_TRUE(dos.file_exists("..\\UP.TXT"));
  EXPECT_TRUE(dos.file_exists("B:UP.TXT"));
  EXPECT_TRUE(dos.file_exists("C:\\WORK\\UP.TXT"));
  EXPECT_GT(dos.disk_size(), 0);
  EXPECT_GE(dos.disk_size(), dos.disk_free());
  ASSERT_EQ(::chdir(old_cwd), 0);
}

// A working directory removed under the program stays its current directory:
// names in it are not found and nothing can be made there, while the drive's
// root (where such names used to land) is never touched.
TEST(DosDrives, ARemovedWorkingDirectoryStaysCurrent) {
  testing::TempDir dir;
  dir.mkdir("work/gone");
  dir.write("work/up.txt", "");
  dir.write("root.txt", "");
  char old_cwd[4096];
  ASSERT_NE(::getcwd(old_cwd, sizeof old_cwd), nullptr);
  ASSERT_EQ(::chdir((dir / "work/gone").c_str()), 0);
  DosConfig settings;
  settings.drives[2] = dir.path();
  Machine machine;
  Runtime runtime(machine);
  // One DOS started while the directory was there, one after it went.
  Dos during(machine, runtime, settings, {}, false);
  ASSERT_EQ(::rmdir((dir / "work/gone").c_str()), 0);
  // The host can no longer name its working directory at this point, yet the same path is expected
  // as from the instance started earlier.
  Dos after(machine, runtime, settings, {}, false);
  for (Dos* dos : {&during, &after}) {
    SCOPED_TRACE(dos == &during ? "removed during the run" : "removed before the start");
    EXPECT_EQ(dos->current_dir(0), "C:\\WORK\\GONE");
    SearchRec rec;
    // 3 is the DOS error for a path not found. A search that fell back to the root would have
    // found files instead.
    EXPECT_EQ(dos->find_first("*.*", 0x37, rec), 3);
    EXPECT_FALSE(dos->file_exists("ROOT.TXT"));
    BlockFile f(false);
    dos->assign(f, "X.SCN");
    dos->rewrite(f, 1);
    EXPECT_EQ(runtime.io_result(), 3);
    EXPECT_EQ(f.mode, FileMode::closed);
    // The failed rewrite must not have made the file in the drive's root either.
    EXPECT_FALSE(std::filesystem::exists(dir / "X.SCN"));
    // The way out still leads somewhere.
    EXPECT_TRUE(dos->file_exists("..\\UP.TXT"));
    EXPECT_TRUE(dos->file_exists("\\ROOT.TXT"));
  }
  ASSERT_EQ(::chdir(old_cwd), 0);
}

}  // namespace
}  // namespace pc
