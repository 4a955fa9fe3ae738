#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/run_program_for_test.h"

namespace designer_test {

// A 4000-byte screen image with 1-based cell access.
struct Screen {
  std::vector<uint8_t> bytes;

  bool valid() const { return bytes.size() == 4000; }
  uint8_t ch(int x, int y) const { return bytes[static_cast<size_t>((y - 1) * 160 + (x - 1) * 2)]; }
  uint8_t attr(int x, int y) const { return bytes[static_cast<size_t>((y - 1) * 160 + (x - 1) * 2 + 1)]; }
  // The characters of columns x1 to x2 of row y.
  std::string text(int x1, int x2, int y) const;
};

using pc::testing::TempDir;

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

struct RunResult {
  int exit_status = -1;  // the process's exit code, or 128 + signal
  Screen final_screen;   // PC_SCREEN_OUT at the end of the run
};

// Runs the real tessella headless in `dir` with the key script `keys`.
// `<Snap:name>` items in the script are written relative to `dir`.
RunResult run_tessella(const std::filesystem::path& dir, std::string_view keys);

// Screen images and other byte files, as bytes; empty when the file cannot be read.
std::vector<uint8_t> read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
Screen read_screen(const std::filesystem::path& path);

// Leaves the title screen; every designer script begins with it.
inline constexpr std::string_view kStart = "<Esc>";
// Ends a run normally.
inline constexpr std::string_view kQuit = "<Alt-F10>";

}  // namespace designer_test
