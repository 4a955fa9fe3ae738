#include "platform/modules/module_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace pc {

namespace {

// The paths are put together with the C library alone: the C++ library's
// filesystem would bring its locales, streams and their tables into every
// program, to be loaded and relocated at each start.

bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// The folder part of a path ("/a/b" of "/a/b/c"; "/" of "/c").
std::string_view parent_of(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// An absolute path without "." and ".." steps or repeated slashes, worked out
// from its text alone, as std::filesystem's lexically_normal does.
std::string normal_absolute(std::string_view path) {
  std::vector<std::string_view> steps;
  for (size_t at = 0; at <= path.size();) {
    size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    std::string_view step = path.substr(at, end - at);
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    at = end + 1;
  }
  if (steps.empty()) return "/";
  std::string out;
  for (std::string_view step : steps) {
    out += '/';
    out += step;
  }
  return out;
}

std::string joined(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

// libtessella_pc's file: the soname's (libtessella_pc.so.<interface version>)
// or the link to it.
bool is_screen_library(const char* path) {
  if (path == nullptr) return false;
  std::string_view name = path;
  if (size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const std::string_view file = PC_SCREEN_LIBRARY_FILE;
  return name.substr(0, file.size()) == file && (name.size() == file.size() || name[file.size()] == '.');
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

// Where /proc/self/exe points: the program's own file, "" when it cannot be read.
std::string program_path() {
  std::string target(PATH_MAX, '\0');
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

}  // namespace

std::string module_folder() {
  std::string library = screen_library_path();
  if (!library.empty()) {
    // A relative name (a relative library search path) would be resolved
    // against the working directory, which is never a place to load from.
    if (!is_absolute(library)) return {};
    char* real = ::realpath(library.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string folder = normal_absolute(joined(parent_of(real), PC_MODULES_FROM_LIBRARY));
    std::free(real);
    return folder;
  }
  std::string program = program_path();
  if (!is_absolute(program)) return {};
  return normal_absolute(joined(parent_of(program), PC_MODULES_FROM_PROGRAMS));
}

std::string find_module(const char* file_name) {
  std::string folder = module_folder();
  if (folder.empty()) return {};
  std::string path = joined(folder, file_name);
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : std::string();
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
