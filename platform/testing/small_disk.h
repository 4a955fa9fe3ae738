#pragma once
#include <filesystem>

namespace pc::testing {

// A small file system of its own (a tmpfs) mounted in a test directory, to make
// a disk that is full or read-only. Mounting needs the right to mount; where it
// is missing, mounted() is false and the test skips those cases.
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& where);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  // Takes up every free block.
  void fill();
  void make_read_only();

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};

}  // namespace pc::testing
