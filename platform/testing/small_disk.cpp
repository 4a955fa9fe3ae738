/*
 * Keeps a 64 KB tmpfs mounted while the object lives, and can fill it or remount it read-only.
 */
#include "platform/testing/small_disk.h"

#include <sys/mount.h>

#include <fstream>
#include <vector>

namespace pc::testing {

SmallDisk::SmallDisk(const std::filesystem::path& where) : where_(where) {
  std::filesystem::create_directories(where_);
  mounted_ = mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=64k,mode=0777") == 0;
}

SmallDisk::~SmallDisk() {
  if (mounted_) umount(where_.c_str());
}

void SmallDisk::fill() {
  std::ofstream out(where_ / ".filler", std::ios::binary);
  std::vector<char> block(4096, 'f');
  // On the mounted disk, 64 blocks of 4096 bytes make 256 KB, so a write fails and ends the loop
  // early.
  for (int i = 0; i < 64 && out; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void SmallDisk::make_read_only() {
  if (mounted_) mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k");
}

}  // namespace pc::testing
