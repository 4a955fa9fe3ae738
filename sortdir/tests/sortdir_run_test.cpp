/*
 * Runs the built sortdir program as a separate process inside temporary directories and compares
 * what it prints with expected listings. Most tests go through listing(), which makes one
 * directory both the working directory and drive C:, reads the clock on both sides of the run and
 * hands the output to after_header. That checks exit status and header, then returns the rest for
 * comparison. Tests that need another working directory or raw code page bytes call run_sortdir
 * themselves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace {

using pc::testing::TempDir;

struct RunResult {
  std::string out;
  // Starts at -1 so that a result nobody filled in cannot pass for exit status 0.
  int status = -1;
};

// Runs the real program from `cwd` with C: mapped to `drive_c`; with
// `cwd_removed`, `cwd` is gone by the time the program starts in it.
RunResult run_sortdir(const std::string& cwd, const std::string& drive_c,
                      const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {}, bool cwd_removed = false) {
  pc::testing::RunOptions options;
  options.remove_working_dir = cwd_removed;
  options.args = args;
  options.env = env;
  // Set after env is copied, so drive_c wins over a PC_DRIVE_C entry in env.
  options.env["PC_DRIVE_C"] = drive_c;
  // The header's clock must read as the test's does.
  if (const char* tz = std::getenv("TZ")) options.env["TZ"] = tz;
  options.working_dir = cwd;
  pc::testing::RunResult run = pc::testing::run_binary(pc::testing::program_path("sortdir"), options);
  return {run.out, run.exit_status};
}

std::string clock_text(time_t t) {
  struct tm tm {};
  localtime_r(&t, &tm);
  char text[64];
  // tm_year counts from 1900, so 2031 is 131 and prints as 31. Hour and minute stay unpadded, as
  // the program writes them: five past nine is 9:5.
  std::snprintf(text, sizeof text, "%d/%d/%02d %d:%d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100,
                tm.tm_hour, tm.tm_min);
  return text;
}

const std::string kMark = "\xe2\x96\xa0";  // 254 as UTF-8

// Checks the header (date and time of the run, the directory, disk figures that
// add up) and gives what follows it.
std::string after_header(const RunResult& run, time_t before, time_t after, const std::string& cur_dir) {
  EXPECT_EQ(run.status, 0);
  std::smatch m;
  std::regex header("^" + kMark + "([0-9/]+ [0-9:]+)" + kMark + "(\\S+) (\\d+)-(\\d+)=(\\d+)K" + kMark);
  if (!std::regex_search(run.out, m, header)) {
    ADD_FAILURE() << "no header in: " << run.out;
    // The empty string equals the listing some tests expect, so only the failure added above makes
    // those tests fail here.
    return {};
  }
  // The minute may turn during the run, so the clock reading from either side of it is accepted.
  EXPECT_TRUE(m[1] == clock_text(before) || m[1] == clock_text(after)) << m[1];
  EXPECT_EQ(m[2], cur_dir);
  long total = std::stol(m[3]), used = std::stol(m[4]), free = std::stol(m[5]);
  EXPECT_GT(total, 0);
  // Each figure is rounded down to K separately, so used plus free can fall one short: 2048 bytes
  // with 1023 free prints 2-1=0.
  EXPECT_LE(std::labs(total - used - free), 1) << run.out.substr(0, 80);
  // The match begins at offset 0, so its length is also where the listing starts.
  return run.out.substr(static_cast<size_t>(m.length(0)));
}

std::string listing(const TempDir& cwd, const std::vector<std::string>& args,
                    const std::string& cur_dir = "C:\\", const std::map<std::string, std::string>& env = {}) {
  time_t before = ::time(nullptr);
  RunResult run = run_sortdir(cwd.path(), cwd.path(), args, env);
  return after_header(run, before, ::time(nullptr), cur_dir);
}

TEST(SortDirRun, TheWorkedExample) {
  TempDir dir;
  dir.write("README", std::string(1000, 'r'));
  dir.write("AUTOEXEC.BAT", std::string(2000, 'a'));
  dir.write("GO.BAT", std::string(100, 'g'));
  dir.write("SORTDIR.EXE", std::string(17380, 's'));
  dir.mkdir("WORK");
  // Entries without an extension sort first and get no heading. The four files add up to 20480
  // bytes, exactly 20K; WORK is listed but not counted as a file. The literal is broken after \xab
  // because a hex escape would swallow the B and A of BAT.
  const std::string want =
      "README WORK \xc2\xab"
      "BAT\xc2\xbb"
      "AUTOEXEC GO \xc2\xab"
      "EXE\xc2\xbbSORTDIR (20K in 4 files)";
  EXPECT_EQ(listing(dir, {}), want);
  EXPECT_EQ(listing(dir, {"*.*"}), want);
  // The directory named, with and without its backslash, lists its contents.
  dir.write("WORK/notes.txt", "");
  EXPECT_EQ(listing(dir, {"work"}), "\xc2\xabTXT\xc2\xbbNOTES (0K in 1 files)");
  EXPECT_EQ(listing(dir, {"work\\"}), "\xc2\xabTXT\xc2\xbbNOTES (0K in 1 files)");
  EXPECT_EQ(listing(dir, {"*.bat"}),
            "\xc2\xab"
            "BAT\xc2\xbb"
            "AUTOEXEC GO (2K in 2 files)");
  EXPECT_EQ(listing(dir, {"go"}),
            "\xc2\xab"
            "BAT\xc2\xbbGO (0K in 1 files)");
  EXPECT_EQ(listing(dir, {"*"}), want) << "a lone asterisk becomes **.*";
  // The command line is split at blanks and only the first argument is the pattern.
  EXPECT_EQ(listing(dir, {"go readme"}),
            "\xc2\xab"
            "BAT\xc2\xbbGO (0K in 1 files)");
  EXPECT_EQ(listing(dir, {" *.exe ", "go"}),
            "\xc2\xab"
            "EXE\xc2\xbbSORTDIR (16K in 1 files)");
}

TEST(SortDirRun, TheTotalIsIn1024BytesRoundedDown) {
  struct Case {
    std::vector<int> sizes;
    const char* summary;
  };
  // 10000 bytes are 9.77K, shown as 9K. Rounding each file first would give 5 + 3 = 8, so this
  // also pins that sizes are summed before the division.
  const Case cases[] = {
      {{6000, 4000}, "(9K in 2 files)"},
      {{1023}, "(0K in 1 files)"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.summary);
    // A new directory for each case keeps the files of the case before out of the total.
    TempDir dir;
    for (size_t i = 0; i < c.sizes.size(); ++i)
      dir.write(std::string(1, static_cast<char>('A' + i)),
                std::string(static_cast<size_t>(c.sizes[i]), 'x'));
    std::string shown = listing(dir, {});
    size_t at = shown.find('(');
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_EQ(shown.substr(at), c.summary);
  }
}

TEST(SortDirRun, RawCodePageAndAnotherDrive) {
  TempDir dir;
  dir.write("a.txt", "");
  TempDir other;
  other.write("b.dat", "");
  // With cp437 the marks come out as single bytes (254, 174, 175), which after_header would not
  // recognise, so this run is checked by hand.
  RunResult raw = run_sortdir(dir.path(), dir.path(), {}, {{"PC_CODEPAGE", "cp437"}});
  ASSERT_FALSE(raw.out.empty());
  EXPECT_EQ(raw.out[0], '\xfe');
  EXPECT_NE(raw.out.find("\xaeTXT\xaf"
                         "A (0K in 1 files)"),
            std::string::npos)
      << raw.out;
  EXPECT_EQ(raw.status, 0);
  // The other drive's directory in the header, the current drive's disk figures.
  EXPECT_EQ(listing(dir, {"b:"}, "B:\\", {{"PC_DRIVE_B", other.path()}}),
            "\xc2\xab"
            "DAT\xc2\xbb"
            "B (0K in 1 files)");
  EXPECT_EQ(listing(dir, {"q:"}, "Q:\\"), "") << "an unmapped drive cannot be read";
}

TEST(SortDirRun, HostDirectoriesAsDosSeesThem) {
  TempDir dir;
  dir.write("readme.txt", "");
  dir.write(".hidden", "");
  dir.write("Long Name.text", "");
  dir.write("locked.dat", "");
  ::chmod((dir / "locked.dat").c_str(), 0444);
  dir.mkdir(".git");
  dir.mkdir("Sub Dir");
  // Extensions are cut to three characters, so .text is listed under TEX. Names starting with a
  // dot or holding a blank appear in a short ~1 form, and the two directories are left out of the
  // count of 4.
  EXPECT_EQ(listing(dir, {}),
            "GIT~1 HIDDEN~1 SUBDIR~1 \xc2\xab"
            "DAT\xc2\xbbLOCKED \xc2\xabTEX\xc2\xbbLONGNA~1 \xc2\xabTXT\xc2\xbbREADME "
            "(0K in 4 files)");
  EXPECT_EQ(listing(dir, {"README.TXT"}), "\xc2\xabTXT\xc2\xbbREADME (0K in 1 files)");
}

TEST(SortDirRun, ANameListsTheOneEntryItOpens) {
  TempDir dir;
  // These names differ only in case, so they share one DOS name and must show up as a single
  // entry.
  for (const char* name : {"readme.txt", "README.TXT", "ReadMe.Txt"}) dir.write(name, "");
  for (const char* pattern : {"readme.txt", "README.TXT", "readme.t?t"}) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(listing(dir, {pattern}), "\xc2\xabTXT\xc2\xbbREADME (0K in 1 files)");
  }
}

TEST(SortDirRun, TooManyFilesListsTheFirst256) {
  TempDir dir;
  dir.mkdir("full");
  dir.mkdir("many");
  std::string want_full = "\xc2\xabTXT\xc2\xbb";
  // The message is written while entries are being collected, so it precedes the first heading.
  // Exactly 256 files must not trigger it. 256 files of 100 bytes make 25600 bytes, which is 25K.
  std::string want_many = "** too many files **\xc2\xabTXT\xc2\xbb";
  for (int i = 1; i <= 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.TXT", i);
    dir.write(std::string("many/") + name, std::string(100, 'x'));
    if (i <= 256) dir.write(std::string("full/") + name, std::string(100, 'x'));
    if (i <= 256) want_many += std::string(name, 4) + " ";
    if (i <= 256) want_full += std::string(name, 4) + " ";
  }
  want_many += "(25K in 256 files)";
  want_full += "(25K in 256 files)";
  EXPECT_EQ(listing(dir, {"many"}), want_many);
  EXPECT_EQ(listing(dir, {"full"}), want_full);
}

TEST(SortDirRun, ListingsWithoutFiles) {
  TempDir dir;
  dir.mkdir("dirs/B");
  dir.mkdir("dirs/A");
  dir.mkdir("dirs/C.X");
  dir.mkdir("empty");
  EXPECT_EQ(listing(dir, {"dirs"}),
            "A B \xc2\xabX\xc2\xbb"
            "C ")
      << "subdirectories only: no summary";
  EXPECT_EQ(listing(dir, {"empty"}), "");
  // Finding nothing is not an error: after_header still requires a full header and exit status 0.
  EXPECT_EQ(listing(dir, {"nothere"}), "");
  EXPECT_EQ(listing(dir, {"nodir\\*.*"}), "");
  EXPECT_EQ(listing(dir, {std::string(300, 'x')}), "") << "a pattern longer than DOS can take";
  EXPECT_EQ(listing(dir, {std::string(200, '\\')}), "");
}

TEST(SortDirRun, HeaderShowsTheCurrentDirectoryNotThePatterns) {
  TempDir dir;
  dir.mkdir("work/deep");
  dir.write("work/deep/x.y", "");
  time_t before = ::time(nullptr);
  // C: is mapped one level above the working directory, which listing() cannot arrange, so the
  // header has to read C:\WORK while the pattern names a directory below it.
  RunResult run = run_sortdir(dir.path() + "/work", dir.path(), {"deep"});
  EXPECT_EQ(after_header(run, before, ::time(nullptr), "C:\\WORK"), "\xc2\xabY\xc2\xbbX (0K in 1 files)");
}

// Run in a directory that has been removed: the header names it, and nothing
// is listed (the drive's root least of all).
TEST(SortDirRun, ARemovedWorkingDirectoryListsNothing) {
  TempDir dir;
  dir.mkdir("work/gone");
  // This file and UP.TXT are bait: either name in the output would show that the search fell back
  // to the root or the parent directory.
  dir.write("ROOT.TXT", "");
  dir.write("work/UP.TXT", "");
  time_t before = ::time(nullptr);
  RunResult run = run_sortdir(dir.path() + "/work/gone", dir.path(), {}, {}, true);
  EXPECT_EQ(after_header(run, before, ::time(nullptr), "C:\\WORK\\GONE"), "");
}

}  // namespace
