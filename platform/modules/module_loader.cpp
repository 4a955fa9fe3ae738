#include "platform/modules/module_loader.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <string_view>

namespace pc {

namespace {

namespace fs = std::filesystem;

// libtessella_pc's file: the soname's (libtessella_pc.so.<interface version>)
// or the link to it.
bool is_screen_library(const char* path) {
  if (path == nullptr) return false;
  std::string name = fs::path(path).filename().string();
  const std::string_view file = PC_SCREEN_LIBRARY_FILE;
  return name.rfind(file, 0) == 0 && (name.size() == file.size() || name[file.size()] == '.');
}

// The path the dynamic loader loaded libtessella_pc from, "" when this process
// does not run on it. Only the loaded objects are looked at, no file.
std::string screen_library_path() {
  std::string path;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (!is_screen_library(info->dlpi_name)) return 0;
        *static_cast<std::string*>(data) = info->dlpi_name;
        return 1;
      },
      &path);
  return path;
}

}  // namespace

std::string module_folder() {
  std::error_code ec;
  std::string library = screen_library_path();
  if (!library.empty()) {
    // A relative name (a relative library search path) would be resolved
    // against the working directory, which is never a place to load from.
    if (!fs::path(library).is_absolute()) return {};
    fs::path real = fs::canonical(library, ec);
    if (ec) return {};
    return (real.parent_path() / PC_MODULES_FROM_LIBRARY).lexically_normal().string();
  }
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !program.is_absolute()) return {};
  return (program.parent_path() / PC_MODULES_FROM_PROGRAMS).lexically_normal().string();
}

std::string find_module(const char* file_name) {
  std::string folder = module_folder();
  if (folder.empty()) return {};
  std::error_code ec;
  fs::path path = fs::path(folder) / file_name;
  return fs::is_regular_file(path, ec) ? path.string() : std::string();
}

void* load_module_entry(const char* file_name, const char* entry, std::string& why) {
  why.clear();
  std::string path = find_module(file_name);
  if (path.empty()) {
    std::string folder = module_folder();
    why = std::string(file_name) + " is missing (not in " + (folder.empty() ? "the module folder" : folder) +
          ")";
    return nullptr;
  }
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    why = std::string(file_name) + " cannot be loaded: " + (reason ? reason : path.c_str());
    return nullptr;
  }
  void* symbol = dlsym(module, entry);
  if (symbol == nullptr) why = std::string(file_name) + " has no " + entry;
  return symbol;
}

}  // namespace pc
