#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace pc {

// The working directory of a fuzz target that feeds its input to a program
// part as a file: made fresh for the whole run (before the virtual PC, whose
// DOS takes its current directory at the start) and removed at the end. It
// lies in the host's memory file system where there is one, since on a disk
// every input's file would wait for the journal.
class FuzzScratchDir {
 public:
  explicit FuzzScratchDir(const std::string& name) {
    std::error_code error;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
    path_ = (base / (name + ".XXXXXX")).string();
    if (::mkdtemp(path_.data()) == nullptr || ::chdir(path_.c_str()) != 0) std::abort();
  }
  ~FuzzScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzScratchDir(const FuzzScratchDir&) = delete;
  FuzzScratchDir& operator=(const FuzzScratchDir&) = delete;

 private:
  std::string path_;
};

}  // namespace pc
