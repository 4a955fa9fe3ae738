#include "tessella_run.h"

#include <sys/mount.h>

#include <fstream>

namespace designer_test {

std::string Screen::text(int x1, int x2, int y) const {
  std::string out;
  for (int x = x1; x <= x2; ++x) out += static_cast<char>(ch(x, y));
  return out;
}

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
  for (int i = 0; i < 64 && out; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void SmallDisk::make_read_only() {
  if (mounted_) mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k");
}

std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
  const std::string bytes = pc::testing::read_file(path);
  return {bytes.begin(), bytes.end()};
}

void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  pc::testing::write_file(path, std::string(bytes.begin(), bytes.end()));
}

Screen read_screen(const std::filesystem::path& path) { return Screen{read_bytes(path)}; }

RunResult run_tessella(const std::filesystem::path& dir, std::string_view keys) {
  pc::testing::RunOptions options;
  options.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", std::string(keys)}};
  options.working_dir = dir;
  options.screen_file = "final-screen.bin";
  pc::testing::RunResult run = pc::testing::run_binary(pc::testing::program_path("tessella"), options);
  return {run.exit_status, Screen{{run.screen.begin(), run.screen.end()}}};
}

}  // namespace designer_test
