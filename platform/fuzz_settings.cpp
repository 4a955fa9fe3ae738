// A libFuzzer entry point for the PC_ settings: any bytes as environment
// entries (NAME=value, split at NUL bytes). A PC_KEYS=@file entry reads a file
// the target fills first with the bytes after the last NUL-NUL pair: a file in
// memory, so the run touches no file of the machine's and no disk. Whatever
// comes in, the reader must answer with settings or one line naming a setting,
// with no control byte in it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

// The in-memory file and the path that opens it.
struct ScriptFile {
  int fd = memfd_create("fuzz_settings_script", MFD_CLOEXEC);
  std::string path = "/proc/self/fd/" + std::to_string(fd);
};
ScriptFile& script_file() {
  static ScriptFile file;
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string_view file_text;
  if (size_t split = in.rfind(std::string_view("\0\0", 2)); split != std::string_view::npos) {
    file_text = in.substr(split + 2);
    in = in.substr(0, split);
  }
  // The file is written once, however many entries name it.
  bool names_file = in.find("PC_KEYS=@") != std::string_view::npos;
  if (names_file) {
    ScriptFile& file = script_file();
    require(::ftruncate(file.fd, 0) == 0);
    require(::pwrite(file.fd, file_text.data(), file_text.size(), 0) ==
            static_cast<ssize_t>(file_text.size()));
  }
  std::vector<std::string> environment;
  size_t start = 0;
  while (start <= in.size()) {
    size_t end = in.find('\0', start);
    if (end == std::string_view::npos) end = in.size();
    std::string entry(in.substr(start, end - start));
    if (entry.rfind("PC_KEYS=@", 0) == 0) {
      ScriptFile& file = script_file();
      entry = "PC_KEYS=@" + file.path;
      require(::ftruncate(file.fd, 0) == 0);
      require(::pwrite(file.fd, file_text.data(), file_text.size(), 0) ==
              static_cast<ssize_t>(file_text.size()));
    }
    environment.push_back(std::move(entry));
    start = end + 1;
  }
  pc::SettingsResult result = pc::read_settings(environment);
  for (char c : result.error) require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  if (!result.error.empty()) require(result.error.rfind("PC_", 0) == 0);
  return 0;
}
