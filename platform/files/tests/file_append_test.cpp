// open_for_append: the printer's file, under the rules of replace_file.
#include "platform/files/file_append.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Each case prepares a fresh folder, opens LPT1.PRN and appends "+". Ending with "old+" shows that
// earlier contents were neither cut off nor overwritten.
TEST(AppendFile, TargetsOfEveryKind) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> make;
    int error;
    const char* file;      // where the bytes land
    const char* contents;  // what it holds afterwards
  };
  const Case cases[] = {
      {"a new file", [](const TempDir&) {}, 0, "LPT1.PRN", "+"},
      {"an earlier printout", [](const TempDir& d) { d.write("LPT1.PRN", "old"); }, 0, "LPT1.PRN", "old+"},
      {"a read-only file",
       [](const TempDir& d) {
         d.write("LPT1.PRN", "old");
         // Root could still open this file for writing, so for root the refusal comes from the
         // host_read_only check after the open.
         chmod(d.file("LPT1.PRN").c_str(), 0444);
       },
       EACCES, "LPT1.PRN", "old"},
      {"the user's link",
       [](const TempDir& d) {
         d.write("paper", "old");
         fs::create_symlink("paper", d / "LPT1.PRN");
       },
       0, "paper", "old+"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what);
    TempDir dir;
    c.make(dir);
    int fd = open_for_append(dir.file("LPT1.PRN"));
    // errno means something only after a failure, so a successful open counts as 0.
    EXPECT_EQ(fd < 0 ? errno : 0, c.error);
    if (fd >= 0) {
      EXPECT_EQ(write(fd, "+", 1), 1);
      close(fd);
    }
    EXPECT_EQ(dir.read(c.file), c.contents);
  }
}

TEST(AppendFile, ALinkSomeoneElsePlantedIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "planting a link of another user's takes root";
  TempDir dir;
  dir.write("victim", "precious");
  fs::create_symlink(dir / "victim", dir / "LPT1.PRN");
  // lchown changes the link itself, not the victim. The new owner must be neither the effective
  // user nor the folder's owner, or follow_links would accept the link.
  ASSERT_EQ(lchown(dir.file("LPT1.PRN").c_str(), 12345, 12345), 0);
  EXPECT_EQ(open_for_append(dir.file("LPT1.PRN")), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(dir.read("victim"), "precious");
}

}  // namespace
}  // namespace pc
