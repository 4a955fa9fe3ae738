#include "tessella_run.h"

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace designer_test {

std::string Screen::text(int x1, int x2, int y) const {
  std::string out;
  for (int x = x1; x <= x2; ++x) out += static_cast<char>(ch(x, y));
  return out;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessella-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may take away write permission to provoke errors; give it back first.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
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

std::vector<uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Screen read_screen(const std::filesystem::path& path) { return Screen{read_file(path)}; }

RunResult run_tessella(const std::filesystem::path& dir, std::string_view keys) {
  const std::string program = std::string(PC_TEST_BIN_DIR) + "/tessella";
  const std::filesystem::path screen_out = dir / ".final-screen.bin";
  std::filesystem::remove(screen_out);

  // The child's environment: ours without any PC_ setting, plus the run's own.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).substr(0, 3) != "PC_") env.emplace_back(*e);
  }
  env.push_back("PC_FRONTEND=headless");
  env.push_back("PC_KEYS=" + std::string(keys));
  env.push_back("PC_SCREEN_OUT=" + screen_out.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};

  RunResult result;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  if (pid < 0) return result;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  result.final_screen = read_screen(screen_out);
  std::filesystem::remove(screen_out);
  return result;
}

}  // namespace designer_test
