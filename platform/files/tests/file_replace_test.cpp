// replace_file against every kind of target, a file-size limit, readers at the
// same time, and kills in the middle of saves.
#include "platform/files/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/file_size_limit.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_devices.h"
#include "platform/testing/test_files.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

// The names in `dir` that carry the scratch mark.
std::vector<std::string> scratch_files(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // The mark is searched for anywhere in the name, because the process number and the letters
    // follow it.
    if (name.find(kScratchMark) != std::string::npos) found.push_back(name);
  }
  return found;
}

// Each case prepares its own folder, saves "new" to the target, and compares the result, the files
// named in `after`, and the scratch files left behind. The last check applies to failures as well
// as successes.
TEST(ReplaceFile, TargetsOfEveryKind) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> make;
    const char* target;
    int error;
    // What the folder holds afterwards: name, contents ("" for none expected).
    std::vector<std::pair<const char*, const char*>> after;
  };
  const Case cases[] = {
      {"a new file", [](const TempDir&) {}, "T", 0, {{"T", "new"}}},
      {"an old file", [](const TempDir& d) { d.write("T", "old contents"); }, "T", 0, {{"T", "new"}}},
      {"a read-only file",
       [](const TempDir& d) {
         d.write("T", "old");
         chmod(d.file("T").c_str(), 0444);
       },
       "T",
       EACCES,
       {{"T", "old"}}},
      {"a directory", [](const TempDir& d) { d.mkdir("T"); }, "T", EISDIR, {}},
      {"a folder that is not there", [](const TempDir&) {}, "nodir/T", ENOENT, {}},
      {"the user's link",
       [](const TempDir& d) {
         d.write("real", "old");
         fs::create_symlink("real", d / "T");
       },
       "T",
       0,
       {{"real", "new"}}},
      {"the user's link to a file not yet there",
       [](const TempDir& d) { fs::create_symlink(d / "made", d / "T"); },
       "T",
       0,
       {{"made", "new"}}},
      {"a link to a read-only file",
       [](const TempDir& d) {
         d.write("real", "old");
         chmod(d.file("real").c_str(), 0444);
         fs::create_symlink("real", d / "T");
       },
       "T",
       EACCES,
       {{"real", "old"}}},
      {"a link to itself", [](const TempDir& d) { fs::create_symlink("T", d / "T"); }, "T", ELOOP, {}},
      {"names that look like scratch files",
       [](const TempDir& d) {
         d.write("T.$$$", "mine");
         // This name has the form of a scratch file, so it shows that a save neither takes nor
         // removes one it did not create.
         d.write("T.saving-1-abcdef", "mine too");
         d.write("T", "old");
       },
       "T",
       0,
       {{"T", "new"}, {"T.$$$", "mine"}, {"T.saving-1-abcdef", "mine too"}}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what);
    TempDir dir;
    c.make(dir);
    EXPECT_EQ(replace_file(dir.file(c.target), "new"), c.error);
    for (const auto& [name, contents] : c.after) EXPECT_EQ(dir.read(name), contents) << name;
    std::vector<std::string> left = scratch_files(dir.path());
    // The file planted by the last case carries the mark too, and is no leftover of this save.
    std::erase(left, "T.saving-1-abcdef");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

TEST(ReplaceFile, KeepsTheLinkAndThePermissions) {
  TempDir dir;
  dir.write("real", "old");
  // A new file made with 0666 under the common umask 022 would be 0644, so finding 0640 afterwards
  // shows that the old mode was carried over.
  chmod(dir.file("real").c_str(), 0640);
  fs::create_symlink("real", dir / "T");
  ASSERT_EQ(replace_file(dir.file("T"), "new"), 0);
  // The rename goes to the resolved path "real", so the link at T is not touched.
  EXPECT_TRUE(fs::is_symlink(dir / "T"));
  struct stat st {};
  ASSERT_EQ(stat(dir.file("real").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Someone else's link in a folder that is not theirs sends nothing anywhere.
TEST(ReplaceFile, ALinkSomeoneElsePlantedIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "planting a link of another user's takes root";
  TempDir dir;
  dir.write("victim", "precious");
  fs::create_symlink(dir / "victim", dir / "T");
  // With the link given to another user, neither ownership test in follow_links passes, and the
  // save stops before a scratch file is made.
  ASSERT_EQ(lchown(dir.file("T").c_str(), 12345, 12345), 0);
  EXPECT_EQ(replace_file(dir.file("T"), "new"), EACCES);
  EXPECT_EQ(dir.read("victim"), "precious");
  EXPECT_TRUE(fs::is_symlink(dir / "T"));
  EXPECT_TRUE(scratch_files(dir.path()).empty());
}

TEST(ReplaceFile, DevicesFifosAndDescriptorsAreWrittenInPlace) {
  TempDir dir;
  EXPECT_EQ(replace_file(testing::test_device(dir.path(), testing::TestDevice::full), "new"), ENOSPC);
  const std::string null_device = testing::test_device(dir.path(), testing::TestDevice::null);
  EXPECT_EQ(replace_file(null_device, "new"), 0);
  EXPECT_TRUE(fs::is_character_file(null_device));

  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  // write_in_place opens with O_NONBLOCK, and such an open for writing fails with ENXIO while the
  // FIFO has no reader.
  EXPECT_EQ(replace_file(dir.file("fifo"), "new"), ENXIO) << "nobody reads it";
  std::string got;
  // Needs a thread of its own, since opening a FIFO for reading waits for a writer.
  std::thread reader([&] { got = read_file(dir.file("fifo")); });
  // The reader may not have opened the FIFO yet: then nobody reads it so far.
  int error = ENXIO;
  while (error == ENXIO) error = replace_file(dir.file("fifo"), "new");
  EXPECT_EQ(error, 0);
  // The save closes its descriptor, which gives the reader its end of file. Only after the join
  // may `got` be read here.
  reader.join();
  EXPECT_EQ(got, "new");
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));

  // A pipe's descriptor takes the bytes; a file's gets them after what it holds.
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // The entry under /dev/fd is a link in the proc file system, so follow_links stops there and the
  // bytes go straight into the pipe.
  EXPECT_EQ(replace_file("/dev/fd/" + std::to_string(pipe_fds[1]), "piped"), 0);
  // Zero-filled, so the five bytes read are followed by the terminator that EXPECT_STREQ needs.
  char buffer[16] = {};
  EXPECT_EQ(read(pipe_fds[0], buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "piped");
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  int out = open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_EQ(write(out, "before ", 7), 7);
  // Opening the path again gives a new file offset of 0. Without O_APPEND the four bytes would
  // land on the start and leave "dumpre ".
  EXPECT_EQ(replace_file("/proc/self/fd/" + std::to_string(out), "dump"), 0);
  close(out);
  EXPECT_EQ(dir.read("out"), "before dump");
}

TEST(ReplaceFile, AFileSizeLimitIsAWriteErrorThatKeepsTheOldFile) {
  TempDir dir;
  dir.write("T", "old");
  {
    // The limit of 100 bytes lets a first part of the 1000 through and fails the next write, so
    // the save has a partly written scratch file to remove. The block ends the limit before the
    // checks.
    testing::FileSizeLimit limit(100);
    EXPECT_EQ(replace_file(dir.file("T"), std::string(1000, 'n')), EFBIG);
  }
  EXPECT_EQ(dir.read("T"), "old");
  EXPECT_TRUE(scratch_files(dir.path()).empty());
}

// Two savers take turns on one file while a reader reads it: every read is one
// of the two contents whole, never a mixture, a part or nothing.
TEST(ReplaceFile, ReadersSeeTheOldFileOrTheNewOneWhole) {
  TempDir dir;
  // Different letters and lengths make a mixture or a cut-off copy unequal to both.
  const std::string a(5000, 'a'), b(3000, 'b');
  // The file exists before the reader starts, so a missing file is not a valid result for any
  // read.
  ASSERT_EQ(replace_file(dir.file("T"), a), 0);
  std::atomic<bool> done{false};
  std::atomic<int> failures{0};
  auto saver = [&](const std::string& bytes) {
    for (int i = 0; i < 150; ++i)
      if (replace_file(dir.file("T"), bytes) != 0) ++failures;
  };
  // Plain integers are enough: only the reader thread changes them, and they are read after it is
  // joined. `failures` is atomic because both savers may add to it.
  int bad_reads = 0, reads = 0;
  std::thread reader([&] {
    while (!done) {
      std::string got = read_file(dir.file("T"));
      ++reads;
      if (got != a && got != b) ++bad_reads;
    }
  });
  std::thread first(saver, a), second(saver, b);
  first.join();
  second.join();
  // Set only after both savers have finished, so the reader keeps reading through all 300 saves.
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(bad_reads, 0) << "of " << reads << " reads";
  EXPECT_TRUE(scratch_files(dir.path()).empty());
}

// A process killed while it saves leaves the target whole, old or new, and at
// most its own scratch file, which the next save neither takes nor disturbs.
TEST(ReplaceFile, AKillLeavesTheOldFileOrTheNewOneAndAScratchFileNoSaveReuses) {
  TempDir dir;
  const std::string old_bytes(20000, 'o'), new_bytes(30000, 'n');
  int scratch_left = 0;
  for (int round = 0; round < 20; ++round) {
    // Every round starts from the old contents, whatever the kill before it left.
    ASSERT_EQ(replace_file(dir.file("T"), old_bytes), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves until it is killed and so never returns into the test framework.
      for (;;) (void)replace_file(dir.file("T"), new_bytes);
    }
    // The wait grows from 200 to 3050 microseconds over the twenty rounds, so that the kills fall
    // at different points of a save.
    usleep(static_cast<useconds_t>(200 + round * 150));
    kill(child, SIGKILL);
    // Once the child has been reaped it can change nothing more, so the folder can be examined.
    waitpid(child, nullptr, 0);
    std::string target = dir.read("T");
    EXPECT_TRUE(target == old_bytes || target == new_bytes) << "round " << round << ": " << target.size();
    std::vector<std::string> left = scratch_files(dir.path());
    scratch_left += static_cast<int>(left.size());
    for (const std::string& name : left) {
      // rfind with position 0 tests for a prefix: the name must carry this child's process number.
      EXPECT_EQ(name.rfind("T.saving-" + std::to_string(child) + "-", 0), 0u) << name;
      const std::string before = dir.read(name);
      // This save runs while the abandoned scratch file is still there; the file must read the
      // same before and after.
      ASSERT_EQ(replace_file(dir.file("T"), "later"), 0);
      EXPECT_EQ(dir.read(name), before) << "a later save took " << name;
      // Removed so that the next round finds only what its own child left.
      fs::remove(dir / name);
    }
  }
  // Recorded rather than checked, because whether a kill leaves a scratch file depends on timing.
  RecordProperty("scratch_files_left", scratch_left);
}

}  // namespace
}  // namespace pc
