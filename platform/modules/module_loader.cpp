/*
 * Finds a shared module on disk, opens it and looks up one symbol in it. load_module_entry gets
 * the path from find_module, which takes the first existing place that candidates lists; failures
 * come back as null with the text in why.
 */
#include "platform/modules/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace pc {

namespace {

std::vector<std::string> candidates(const char* file_name, const char* build_path) {
  namespace fs = std::filesystem;
  std::vector<std::string> places;
  std::error_code ec;
  // This link names the running executable whatever argv[0] or the current directory says; if it
  // cannot be read, the place is skipped.
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && program.is_absolute()) places.push_back((program.parent_path() / file_name).string());
  Dl_info self{};
  // The address of a function from this file tells which binary holds this code, the program or a
  // shared library.
  if (dladdr(reinterpret_cast<void*>(&find_module), &self) != 0 && self.dli_fname != nullptr &&
      fs::path(self.dli_fname).is_absolute())
    places.push_back((fs::path(self.dli_fname).parent_path() / file_name).string());
  if (fs::path(build_path).is_absolute()) places.emplace_back(build_path);
  return places;
}

}  // namespace

std::string find_module(const char* file_name, const char* build_path) {
  std::error_code ec;
  // With an error code, exists reports false instead of throwing, so a place that cannot be
  // examined just yields to the next.
  for (const std::string& path : candidates(file_name, build_path))
    if (std::filesystem::exists(path, ec)) return path;
  return {};
}

void* load_module_entry(const char* file_name, const char* build_path, const char* entry, std::string& why) {
  why.clear();
  std::string path = find_module(file_name, build_path);
  if (path.empty()) {
    why = std::string(file_name) + " is missing (not beside the program, nor in " + build_path + ")";
    return nullptr;
  }
  // RTLD_NOW makes unresolved functions fail here, with a reason to report, and not at some later
  // call.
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
