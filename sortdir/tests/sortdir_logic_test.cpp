/*
 * Checks the string helpers, the sort and the pattern completion by direct calls, without starting
 * the program. The comparison, split and sort cases need only values built in memory. The pattern
 * cases need a real directory on disk, because FixPattern searches for one of the typed name, so
 * that test changes the working directory of the process and puts it back at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/testing/dos_fixture.h"
#include "platform/testing/table_case.h"
#include "sortdir/sortdir.h"

namespace sortdir {
namespace {

// The default 0x20 is the archive attribute of an ordinary file. Sorting looks at the name alone,
// so the other two fields matter only to tests that set them.
pc::DirEntry entry(const std::string& name, uint8_t attr = 0x20, int32_t size = 0) {
  pc::DirEntry e;
  e.name = name;
  e.attr = attr;
  e.size = size;
  return e;
}

TEST(SortDirStrings, CompareStrTakesCharactersAsSigned) {
  struct Case {
    std::string a, b;
    int want;
  };
  // As signed bytes \x80 is -128 and \xff is -1, so both come before "A" (65), and \xff comes
  // after \x80.
  const Case cases[] = {
      {"", "", 0},      {"A", "A", 0},       {"A", "B", -1},     {"B", "A", 1},
      {"AB", "A", 1},   {"A", "AB", -1},     {"", "A", -1},      {"\x80", "A", -1},
      {"A", "\xff", 1}, {"\xff", "\x80", 1}, {"ABC", "ABD", -1}, {"Z", "ABC", 1},
  };
  for (const Case& c : cases) {
    PC_CASE(c.a, c.b);
    EXPECT_EQ(CompareStr(c.a, c.b), c.want);
  }
  // The byte E4 lies outside a to z and must survive, while the z after it still changes.
  std::string text = "go.Bat~\xe4z";
  UpperStr(text);
  EXPECT_EQ(text, "GO.BAT~\xe4Z");
}

TEST(SortDirStrings, SplitNameAtTheFirstDot) {
  struct Case {
    std::string name, part, ext;
  };
  const Case cases[] = {{"README", "README", ""},
                        {"GO.BAT", "GO", "BAT"},
                        {"A.B", "A", "B"},
                        {"LONGFI~1.TEX", "LONGFI~1", "TEX"},
                        {"ABCDEFGHIJ", "ABCDEFGH", ""},
                        {"X.ABCD", "X", "ABC"},
                        {"A.B.C", "A", "B.C"}};
  for (const Case& c : cases) {
    PC_CASE(c.name);
    std::string part, ext;
    SplitName(entry(c.name), part, ext);
    EXPECT_EQ(part, c.part);
    EXPECT_EQ(ext, c.ext);
  }
}

TEST(SortDirSort, ByExtensionThenNameOnTheIndexArray) {
  SortDirState state;
  // The extension of "Z.\x80X" starts with -128, so it sorts after the empty extensions but before
  // BAT.
  const char* names[] = {"SORTDIR.EXE", "GO.BAT", "WORK", "README", "AUTOEXEC.BAT", "Z.\x80X", "B", "A.EXE"};
  // The pre-increment puts the first record at index 1, the lowest that SortFiles reads.
  for (const char* n : names) state.Entries[static_cast<size_t>(++state.EntryCount)] = entry(n);
  SortFiles(state);
  std::vector<std::string> sorted;
  for (int i = 1; i <= state.EntryCount; ++i)
    sorted.push_back(state.Entries[state.Order[static_cast<size_t>(i)]].name);
  EXPECT_EQ(sorted, (std::vector<std::string>{"B", "README", "WORK", "Z.\x80X", "AUTOEXEC.BAT", "GO.BAT",
                                              "A.EXE", "SORTDIR.EXE"}));
  EXPECT_EQ(state.Entries[1].name, "SORTDIR.EXE") << "the records stay where they are";
}

TEST(SortDirSort, EqualKeysAreNotExchanged) {
  SortDirState state;
  // Equal keys throughout: any exchange would show in the index array.
  for (int i = 0; i < 7; ++i)
    state.Entries[static_cast<size_t>(++state.EntryCount)] = entry("SAME.TXT", 0x20, i);
  // Seven entries are compared at gaps 3 and 1, so both a distant and an adjacent exchange would
  // be noticed.
  SortFiles(state);
  for (size_t i = 1; i <= 7; ++i) EXPECT_EQ(state.Order[i], i) << i;
}

TEST(SortDirPattern, FixPatternCompletesPatterns) {
  pc::testing::TempDir dir;
  dir.mkdir("sub");
  dir.write("go.bat", "");
  char old_cwd[4096];
  ASSERT_NE(::getcwd(old_cwd, sizeof old_cwd), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  pc::DosConfig settings;
  // Index 2 is drive C and index 0 drive A, so "c:\sub" and "a:sub" name the same directory.
  settings.drives[2] = dir.path();
  settings.drives[0] = dir.path();
  pc::Machine machine;
  pc::Runtime runtime(machine);
  pc::Dos dos(machine, runtime, settings, {}, false);
  // "su" names no directory and has no dot, so it gains "*.*"; "*." keeps its form because its
  // last component already holds a dot.
  const std::pair<std::string, std::string> cases[] = {
      {"sub", "SUB\\*.*"},
      {"SUB", "SUB\\*.*"},
      {"sub\\", "SUB\\*.*"},
      {"nothing", "NOTHING*.*"},
      {"su", "SU*.*"},
      {"a:", "A:*.*"},
      {"c:\\", "C:\\*.*"},
      {"*", "**.*"},
      {"*.pas", "*.PAS"},
      {"", ""},
      {"c:\\sub", "C:\\SUB\\*.*"},
      {"a:sub", "A:SUB\\*.*"},
      {"sub\\*.txt", "SUB\\*.TXT"},
      {"sub\\x", "SUB\\X*.*"},
      {"go.bat", "GO.BAT"},
      {"x?", "X?*.*"},
      {"s", "S*.*"},
      {"q:", "Q:*.*"},
      {"sub\\*", "SUB\\**.*"},
      {"*.", "*."},
  };
  for (const auto& [typed, want] : cases) {
    PC_CASE(typed);
    std::string pattern = typed;
    FixPattern(dos, pattern);
    EXPECT_EQ(pattern, want);
  }
  // Later tests in this process start from the old directory again.
  ASSERT_EQ(::chdir(old_cwd), 0);
}

}  // namespace
}  // namespace sortdir
