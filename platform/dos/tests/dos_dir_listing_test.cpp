#include "platform/dos/dos_dir_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"

namespace pc {
namespace {

using testing::TempDir;

std::vector<std::string> dos_names(const HostListing& listing) {
  std::vector<std::string> names;
  for (const HostEntry& e : listing.entries()) names.push_back(e.dos);
  return names;
}

// An hour on: every folder's last change lies long enough back for its
// listing to be kept.
timespec an_hour_on() {
  timespec now = HostListings::host_wall_clock();
  now.tv_sec += 3600;
  return now;
}

void rename_old_file(const TempDir& d) { std::filesystem::rename(d / "old file.text", d / "new file.text"); }

// The folder's modification time as it was: only its change time (which
// nobody can set) still shows the rename, once the clock has moved past the
// one it had.
void rename_and_put_the_time_back(const TempDir& d) {
  struct stat before {};
  ASSERT_EQ(::stat(d.path().c_str(), &before), 0);
  rename_old_file(d);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  // Each putting back is a change of its own; the change time moves on at the
  // file system's next step.
  for (;;) {
    ASSERT_EQ(::utimensat(AT_FDCWD, d.path().c_str(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(d.path().c_str(), &after), 0);
    if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
      return;
    ::usleep(1000);
  }
}

// A kept listing never outlives a change of its folder.
TEST(HostListings, AChangedFolderIsReadAgain) {
  using Change = void (*)(const TempDir&);
  const std::tuple<const char*, Change, std::vector<std::string>> cases[] = {
      {"a file made",
       [](const TempDir& d) { d.write("new file.text", ""); },
       {"NEWFIL~1.TEX", "OLDFIL~1.TEX"}},
      {"a file removed", [](const TempDir& d) { std::filesystem::remove(d / "old file.text"); }, {}},
      {"a file renamed", rename_old_file, {"NEWFIL~1.TEX"}},
      {"a file renamed, the folder's time put back", rename_and_put_the_time_back, {"NEWFIL~1.TEX"}},
  };
  for (const auto& [what, change, want] : cases) {
    PC_CASE(what);
    TempDir dir;
    dir.write("old file.text", "");
    HostListings listings(an_hour_on);
    ASSERT_EQ(dos_names(*listings.get(dir.path())), std::vector<std::string>{"OLDFIL~1.TEX"});
    change(dir);
    EXPECT_EQ(dos_names(*listings.get(dir.path())), want);
    EXPECT_EQ(listings.get(dir.path() + "/gone"), nullptr);
  }
}

}  // namespace
}  // namespace pc
