/*
 * Drives text files, block files, error codes and the printer through the public Dos calls and
 * then compares the bytes found on the host. DosFixture supplies a host directory that appears as
 * drive D:, a Dos working on it and the runtime that holds the I/O status. Tests that need other
 * settings change fx.settings and build a Dos of their own. A file made with `false` leaves a
 * failure pending until io_result fetches it; a guarded one raises a run-time error, which
 * run_error_of returns as a number.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/testing/dos_fixture.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::DosFixture;

TEST(DosTextFiles, LinesAreReadByTheLineRules) {
  DosFixture fx;
  // The lines end in CR LF, LF alone and CR alone, one of each. The text is joined from two pieces
  // because a hex escape takes every hex digit after it: written as one literal, "\x1a" would
  // swallow the "af" of "after".
  fx.dir.write("lines.txt", std::string("abc\r\ndef\nghijklmnop\rlast\x1a") + "after end");
  TextFile f;
  fx.dos->assign(f, "D:\\LINES.TXT");
  fx.dos->reset(f);
  // Asking for the end of the line takes nothing: the read that follows still gets the "a".
  EXPECT_FALSE(fx.dos->eoln(f));
  EXPECT_EQ(fx.dos->read_line(f, 5), "abc");
  EXPECT_EQ(fx.dos->read_line(f, 5), "def");
  // A longer line gives its first characters; the rest is skipped with the line end.
  EXPECT_EQ(fx.dos->read_line(f, 5), "ghijk");
  EXPECT_FALSE(fx.dos->eof(f));
  EXPECT_EQ(fx.dos->read_line(f, 5), "last");
  // Ctrl-Z ends the file: nothing after it is read.
  EXPECT_TRUE(fx.dos->eof(f));
  EXPECT_TRUE(fx.dos->eoln(f));
  // Reading at the end gives an empty line each time, since the Ctrl-Z is never taken from the
  // buffer.
  EXPECT_EQ(fx.dos->read_line(f, 5), "");
  fx.dos->close(f);
  EXPECT_EQ(fx.dos->open_files(), 0);
}

// Character reads hand over CR and LF one at a time, where read_line would take the pair as one
// line end.
TEST(DosTextFiles, CharactersOneByOne) {
  DosFixture fx;
  fx.dir.write("chars.txt", "ab\r\nc");
  TextFile f;
  fx.dos->assign(f, "D:\\CHARS.TXT");
  fx.dos->reset(f);
  std::string got;
  while (!fx.dos->eof(f)) got += fx.dos->read_char(f);
  EXPECT_EQ(got, "ab\r\nc");
  EXPECT_EQ(fx.dos->peek_char(f), -1);
  EXPECT_EQ(fx.dos->read_char(f), '\x1a') << "past the end reads Ctrl-Z";
  // Reset on a file that is still open releases it and starts again at the first byte, with the
  // old buffer and end mark dropped.
  fx.dos->reset(f);
  EXPECT_EQ(fx.dos->peek_char(f), 'a');
  EXPECT_EQ(fx.dos->read_line(f), "ab");
  EXPECT_EQ(fx.dos->read_char(f), 'c');
}

TEST(DosTextFiles, WritesAreByteExactWithCrLf) {
  DosFixture fx;
  TextFile f;
  // Lower-case drive letter, forward slash and mixed case all go through the same lookup as
  // "D:\OUT.TXT" further down.
  fx.dos->assign(f, "d:/Out.Txt");
  fx.dos->rewrite(f);
  // The byte 0xB3 has to reach the disk unchanged, with no conversion to another character set.
  fx.dos->write(f, "x\xb3");
  fx.dos->write_line(f, "yz");
  fx.dos->write_line(f);
  fx.dos->close(f);
  // The new file gets the name as typed.
  EXPECT_EQ(fx.dir.read("Out.Txt"), "x\xb3yz\r\n\r\n");
  fx.dos->assign(f, "D:\\OUT.TXT");
  fx.dos->append(f);
  fx.dos->write_line(f, "more");
  fx.dos->close(f);
  EXPECT_EQ(fx.dir.read("Out.Txt"), "x\xb3yz\r\n\r\nmore\r\n");
  // The content is replaced on the host while f is closed; append looks the name up again and
  // finds the new length.
  fx.dir.write("Out.Txt", "old\r\n\x1a");
  fx.dos->append(f);
  fx.dos->write(f, "new");
  fx.dos->close(f);
  EXPECT_EQ(fx.dir.read("Out.Txt"), "old\r\nnew") << "a closing Ctrl-Z gives way to appended text";
  // Rewrite of the same file in another case truncates it rather than making a second one.
  fx.dos->assign(f, "D:\\out.txt");
  fx.dos->rewrite(f);
  fx.dos->close(f);
  EXPECT_EQ(fx.dir.read("Out.Txt"), "");
  // On a host that tells case apart, a lookup by exact name alone would have left a second file
  // here.
  EXPECT_FALSE(std::filesystem::exists(fx.dir / "out.txt"));
}

// One failing operation and the status it must leave. `op` also does the assign, so the operation
// under test is the last call in it.
struct ErrorCase {
  const char* what;
  std::function<void(Dos&, TextFile&)> op;
  uint16_t code;
};

TEST(DosFileErrors, UnguardedFailuresStayPending) {
  // A missing directory gives 3 even when creating, because the path is resolved before the file
  // itself matters. The codes 103, 104 and 105 come from the mode check: closed, not open for
  // input, not open for output.
  const ErrorCase cases[] = {
      {"missing file", [](Dos& d, TextFile& f) { d.assign(f, "D:\\NONE.TXT"), d.reset(f); }, 2},
      {"missing directory", [](Dos& d, TextFile& f) { d.assign(f, "D:\\NODIR\\A.TXT"), d.reset(f); }, 3},
      {"create in missing directory",
       [](Dos& d, TextFile& f) { d.assign(f, "D:\\NODIR\\A.TXT"), d.rewrite(f); }, 3},
      {"unmapped drive", [](Dos& d, TextFile& f) { d.assign(f, "Q:\\A.TXT"), d.reset(f); }, 3},
      {"append to missing file", [](Dos& d, TextFile& f) { d.assign(f, "D:\\NONE.TXT"), d.append(f); }, 2},
      {"rewrite read-only file", [](Dos& d, TextFile& f) { d.assign(f, "D:\\RO.TXT"), d.rewrite(f); }, 5},
      {"open a directory", [](Dos& d, TextFile& f) { d.assign(f, "D:\\SUB"), d.reset(f); }, 5},
      {"read closed file", [](Dos& d, TextFile& f) { d.assign(f, "D:\\RO.TXT"), d.read_line(f); }, 103},
      {"close closed file", [](Dos& d, TextFile& f) { d.assign(f, "D:\\RO.TXT"), d.close(f); }, 103},
      {"read output file",
       [](Dos& d, TextFile& f) { d.assign(f, "D:\\NEW.TXT"), d.rewrite(f), d.read_line(f); }, 104},
      {"write input file",
       [](Dos& d, TextFile& f) { d.assign(f, "D:\\RO.TXT"), d.reset(f), d.write(f, "x"); }, 105},
      {"erase read-only file", [](Dos& d, TextFile& f) { d.assign(f, "D:\\RO.TXT"), d.erase(f); }, 5},
      {"rename onto existing",
       [](Dos& d, TextFile& f) { d.assign(f, "D:\\A.TXT"), d.rename(f, "D:\\RO.TXT"); }, 5},
  };
  for (const ErrorCase& c : cases) {
    PC_CASE(c.what);
    // Each case gets a new fixture: some of them create or open files, and a status left pending
    // would make later operations do nothing.
    DosFixture fx;
    fx.dir.write("ro.txt", "r");
    fx.dir.write("a.txt", "a");
    fx.dir.mkdir("sub");
    ::chmod((fx.dir / "ro.txt").c_str(), 0444);
    TextFile f(false);
    c.op(*fx.dos, f);
    EXPECT_EQ(fx.runtime.io_result(), c.code);
    EXPECT_EQ(fx.runtime.io_result(), 0) << "reading the status clears it";
  }
}

TEST(DosFileErrors, GuardedFailureIsARunTimeErrorAndPendingOneIsMet) {
  DosFixture fx;
  TextFile guarded;
  fx.dos->assign(guarded, "D:\\NONE.TXT");
  // The same missing file as in the table above, but f is guarded by default, so the 2 arrives as
  // a run-time error.
  EXPECT_EQ(fx.run_error_of([&] { fx.dos->reset(guarded); }), 2);

  DosFixture fy;
  TextFile loose(false);
  fy.dos->assign(loose, "D:\\NONE.TXT");
  fy.dos->reset(loose);
  // While a failure is pending, unguarded operations do nothing ...
  fy.dos->assign(loose, "D:\\NEW.TXT");
  fy.dos->rewrite(loose);
  EXPECT_FALSE(std::filesystem::exists(fy.dir / "NEW.TXT"));
  // ... and the next guarded one meets it.
  TextFile other;
  fy.dos->assign(other, "D:\\OTHER.TXT");
  // OTHER.TXT could be created; the 2 is left over from the reset of NONE.TXT.
  EXPECT_EQ(fy.run_error_of([&] { fy.dos->rewrite(other); }), 2);
}

TEST(DosFileErrors, FullDiskIsAWriteError) {
  DosFixture fx;
  // Index 4 is drive E:, counting from A as 0. "E:\FULL" then finds /dev/full by the case-blind
  // lookup, a Linux device that opens normally and fails each write for lack of space.
  fx.settings.drives[4] = "/dev";
  // The drive map copies its roots when it is built, so the changed setting needs a new Dos.
  Dos dos(fx.machine, fx.runtime, fx.settings, {}, false);
  TextFile text(false);
  dos.assign(text, "E:\\FULL");
  dos.rewrite(text);
  ASSERT_EQ(fx.runtime.io_result(), 0);
  dos.write_line(text, "no room");
  EXPECT_EQ(dos.open_files(), 1);
  // A close while the failure is pending gives the handle back and keeps the status.
  dos.close(text);
  EXPECT_EQ(dos.open_files(), 0);
  EXPECT_EQ(fx.runtime.io_result(), 101);

  BlockFile block(false);
  dos.assign(block, "E:\\FULL");
  dos.rewrite(block, 4);
  ASSERT_EQ(fx.runtime.io_result(), 0);
  // The 99 shows that block_write really stores a count of 0 and does not just leave the variable
  // alone.
  size_t moved = 99;
  dos.block_write(block, "abcdefgh", 2, &moved);
  EXPECT_EQ(moved, 0u);
  EXPECT_EQ(fx.runtime.io_result(), 0) << "a caller who counts sees the shortfall itself";
  dos.block_write(block, "abcdefgh", 2);
  EXPECT_EQ(fx.runtime.io_result(), 101);
  dos.close(block);

  TextFile guarded;
  dos.assign(guarded, "E:\\FULL");
  dos.rewrite(guarded);
  EXPECT_EQ(fx.run_error_of([&] { dos.write(guarded, "x"); }), 101);
}

TEST(DosFileErrors, TooManyOpenFiles) {
  DosFixture fx;
  fx.dir.write("a.txt", "a");
  // The files are held by pointer, so growth of the vector never moves one that is open.
  std::vector<std::unique_ptr<TextFile>> files;
  for (int i = 0; i < Dos::kMaxOpenFiles; ++i) {
    files.push_back(std::make_unique<TextFile>(false));
    fx.dos->assign(*files.back(), "D:\\A.TXT");
    fx.dos->reset(*files.back());
  }
  ASSERT_EQ(fx.runtime.io_result(), 0);
  TextFile one_more(false);
  fx.dos->assign(one_more, "D:\\A.TXT");
  fx.dos->reset(one_more);
  EXPECT_EQ(fx.runtime.io_result(), 4);
  // A file variable that goes away gives its handle back.
  files.pop_back();
  // The same variable is tried again without a new assign: a refused reset leaves its name in
  // place.
  fx.dos->reset(one_more);
  EXPECT_EQ(fx.runtime.io_result(), 0);
}

TEST(DosFiles, ExistenceTest) {
  DosFixture fx;
  fx.dir.write("There.Scn", "x");
  EXPECT_TRUE(fx.dos->file_exists("D:\\THERE.SCN"));
  EXPECT_FALSE(fx.dos->file_exists("D:\\MISSING.SCN"));
  EXPECT_FALSE(fx.dos->file_exists("D:\\NODIR\\THERE.SCN"));
  // pending_io looks at the status without clearing it. A failed lookup, even in a missing
  // directory, is an answer here and not an error.
  EXPECT_EQ(fx.runtime.pending_io(), 0);
  EXPECT_EQ(fx.dos->open_files(), 0);
}

TEST(DosBlockFiles, WholeRecordsMove) {
  DosFixture fx;
  BlockFile f(false);
  fx.dos->assign(f, "D:\\DATA.BIN");
  fx.dos->rewrite(f, 4);
  EXPECT_EQ(fx.dos->block_write(f, "aaaabbbbcccc", 3), 3u);
  fx.dos->close(f);
  // The file now has 14 bytes: three records of 4 and 2 bytes over, which file_size leaves out of
  // its count.
  fx.dir.write("DATA.BIN", fx.dir.read("DATA.BIN") + "dd");  // a partial record at the end

  fx.dos->reset(f, 4);
  EXPECT_EQ(fx.dos->file_size(f), 3);
  // Positions count records, so 1 is byte 4, where "bbbb" starts.
  fx.dos->seek(f, 1);
  char buf[20] = {};
  size_t moved = 0;
  // Five records are asked for and two are left; the partial one is not counted as read.
  EXPECT_EQ(fx.dos->block_read(f, buf, 5, &moved), 2u);
  EXPECT_EQ(moved, 2u);
  EXPECT_EQ(std::string(buf, 8), "bbbbcccc");
  EXPECT_EQ(fx.dos->file_pos(f), 3);
  EXPECT_TRUE(fx.runtime.pending_io() == 0);
  // Without a count to hand back, a short read is a read error.
  fx.dos->seek(f, 2);
  // From record 2 only one whole record remains, so asking for two falls short by one.
  EXPECT_EQ(fx.dos->block_read(f, buf, 2), 1u);
  EXPECT_EQ(fx.runtime.io_result(), 100);
  // Reset opens for writing too.
  fx.dos->seek(f, 0);
  fx.dos->block_write(f, "zzzz", 1);
  fx.dos->close(f);
  EXPECT_EQ(fx.runtime.io_result(), 0);
  // Only the first 4 bytes change: reset keeps the old content, the partial record included.
  EXPECT_EQ(fx.dir.read("DATA.BIN"), "zzzzbbbbccccdd");
}

TEST(DosBlockFiles, ReadOnlyFileOpensForReadingOnly) {
  DosFixture fx;
  fx.dir.write("ro.bin", "12345678");
  ::chmod((fx.dir / "ro.bin").c_str(), 0444);
  BlockFile f(false);
  fx.dos->assign(f, "D:\\RO.BIN");
  fx.dos->reset(f, 8);
  char buf[8];
  EXPECT_EQ(fx.dos->block_read(f, buf, 1), 1u);
  EXPECT_EQ(fx.runtime.io_result(), 0);
  // The open itself succeeded; the refusal comes with the first write, as code 5.
  fx.dos->block_write(f, buf, 1);
  EXPECT_EQ(fx.runtime.io_result(), 5);
  fx.dos->close(f);
  fx.dos->rewrite(f, 8);
  EXPECT_EQ(fx.runtime.io_result(), 5);
}

TEST(DosFiles, ReplacePutsAFileInAnothersPlace) {
  DosFixture fx;
  fx.dir.write("old.scn", "old");
  fx.dir.write("new.tmp", "new");
  TextFile f;
  fx.dos->assign(f, "D:\\NEW.TMP");
  fx.dos->replace(f, "D:\\OLD.SCN");
  // The target keeps its spelling on the host, "old.scn", although the call named it in capitals.
  EXPECT_EQ(fx.dir.read("old.scn"), "new");
  EXPECT_FALSE(std::filesystem::exists(fx.dir / "new.tmp"));
  // No new assign is needed: after the replace, f stands for the file under its new name, and the
  // rename carries it on from there.
  fx.dos->rename(f, "D:\\Moved.Scn");
  EXPECT_EQ(fx.dir.read("Moved.Scn"), "new");
  fx.dos->erase(f);
  EXPECT_FALSE(std::filesystem::exists(fx.dir / "Moved.Scn"));
}

TEST(DosPrinter, WritesToTheNamedFileOrCommand) {
  DosFixture fx;
  fx.settings.printer = fx.dir / "printed.txt";
  {
    // The inner scope destroys this Dos before the file is read; a command's output is complete
    // only once the command has ended.
    Dos dos(fx.machine, fx.runtime, fx.settings, {}, false);
    dos.write_line(dos.printer(), "line one\x0c");
    TextFile lpt;
    dos.assign(lpt, "LPT1");
    // The printer has one descriptor for the whole Dos, so text sent through printer() and through
    // lpt lands in the order of the calls.
    dos.rewrite(lpt);
    dos.write(lpt, "two");
  }
  EXPECT_EQ(fx.dir.read("printed.txt"), "line one\x0c\r\ntwo");

  fx.settings.printer = "|cat > '" + fx.dir.file("piped.txt") + "'";
  {
    Dos dos(fx.machine, fx.runtime, fx.settings, {}, false);
    dos.write(dos.printer(), "through a pipe");
  }
  EXPECT_EQ(fx.dir.read("piped.txt"), "through a pipe");

  // A command that ends early makes writes fail instead of ending the program.
  fx.settings.printer = "|true";
  Dos dos(fx.machine, fx.runtime, fx.settings, {}, false);
  TextFile& lst = dos.printer();
  // Unguarded, the failure stays pending, where the loop below can see it and stop.
  lst.guarded = false;
  // 131072 bytes are twice what a Linux pipe holds by default, so the write cannot vanish whole
  // into the pipe's buffer after the command has gone.
  std::string big(1 << 17, 'x');
  for (int i = 0; i < 8 && fx.runtime.pending_io() == 0; ++i) dos.write(lst, big);
  EXPECT_EQ(fx.runtime.io_result(), 101);
}

TEST(DosPrinter, PrintoutsAccumulateAndFailuresReachTheCaller) {
  DosFixture fx;
  fx.settings.printer = fx.dir / "printed.txt";
  // Each round has its own Dos and so opens the file afresh; the first text survives because the
  // printer file is opened for appending.
  for (const char* text : {"first run", "second run"}) {
    Dos dos(fx.machine, fx.runtime, fx.settings, {}, false);
    TextFile lpt(false);
    dos.assign(lpt, "LPT1");
    dos.rewrite(lpt);
    dos.write_line(lpt, text);
    dos.close(lpt);
    EXPECT_EQ(fx.runtime.io_result(), 0);
  }
  EXPECT_EQ(fx.dir.read("printed.txt"), "first run\r\nsecond run\r\n");

  // Each close ends one printout: a command runs once per printout, and one that
  // fails is reported at the close.
  fx.settings.printer = "|cat >> '" + fx.dir.file("piped.txt") + "'";
  {
    Dos dos(fx.machine, fx.runtime, fx.settings, {}, false);
    for (const char* text : {"one", "two"}) {
      TextFile lpt(false);
      dos.assign(lpt, "LPT1");
      dos.rewrite(lpt);
      dos.write(lpt, text);
      dos.close(lpt);
      EXPECT_EQ(fx.runtime.io_result(), 0);
      // The file can be read right after the close, since pclose waits for the command to end.
      EXPECT_EQ(fx.dir.read("piped.txt"), std::string(text) == "one" ? "one" : "onetwo");
    }
  }
  // A folder that is missing fails the open; a command that fails, its write (if
  // it has ended by then) or its close.
  fx.settings.printer = fx.dir.file("no such dir/printed.txt");
  {
    Dos dos(fx.machine, fx.runtime, fx.settings, {}, false);
    TextFile lpt(false);
    dos.assign(lpt, "LPT1");
    dos.rewrite(lpt);
    // rewrite turns a printer that cannot be opened into "access denied", hence 5 and not a path
    // error.
    EXPECT_EQ(fx.runtime.io_result(), 5);
  }
  fx.settings.printer = "|exit 3";
  Dos dos(fx.machine, fx.runtime, fx.settings, {}, false);
  TextFile lpt(false);
  dos.assign(lpt, "LPT1");
  dos.rewrite(lpt);
  // Starting the shell is all that the open needs, so a command bound to fail still opens without
  // an error.
  EXPECT_EQ(fx.runtime.io_result(), 0);
  dos.write(lpt, "x");
  dos.close(lpt);
  uint16_t error = fx.runtime.io_result();
  // If the command has already ended, the write fails with 101 and the close keeps that status; if
  // not, the close finds exit status 3 and reports 160.
  EXPECT_TRUE(error == 101 || error == 160) << error;
}

}  // namespace
}  // namespace pc
