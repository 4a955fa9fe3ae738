#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "platform/frontend/sdl/window_module.h"

namespace pc {

namespace {

constexpr const char* kModuleName = "libpc_window.so";

// Beside the program, or the library this code is part of, else where the
// build put it (a Pascal program's own folder, or the Tessella library's lib
// folder, has none). Only absolute paths: a program started by its name on the
// PATH must never load a module from the directory it happens to run in.
void* load_module(std::string& error) {
  namespace fs = std::filesystem;
  std::vector<std::string> candidates;
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && program.is_absolute()) candidates.push_back((program.parent_path() / kModuleName).string());
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&load_module), &self) != 0 && self.dli_fname != nullptr &&
      fs::path(self.dli_fname).is_absolute())
    candidates.push_back((fs::path(self.dli_fname).parent_path() / kModuleName).string());
  candidates.emplace_back(PC_WINDOW_MODULE_PATH);
  for (const std::string& path : candidates) {
    if (!fs::exists(path, ec)) continue;
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    const char* why = dlerror();
    error =
        std::string("PC_FRONTEND=sdl: the window front-end cannot be loaded (") + (why ? why : path) + ")";
    return nullptr;
  }
  error = std::string("PC_FRONTEND=sdl: the window front-end's module ") + kModuleName +
          " is missing (not beside the program, nor in " + PC_WINDOW_MODULE_PATH + ")";
  return nullptr;
}

}  // namespace

std::unique_ptr<FrontEnd> open_window_frontend(KeyScript script, const std::string& title,
                                               AdapterKind adapter, std::string& error) {
  // Loaded once and kept: the front-end's code must outlive it.
  void* module = load_module(error);
  if (module == nullptr) return nullptr;
  auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
  if (entry == nullptr) {
    error = std::string("PC_FRONTEND=sdl: the window front-end's module has no ") + kWindowModuleEntry;
    return nullptr;
  }
  return std::unique_ptr<FrontEnd>(entry(&script, &title, adapter, &error));
}

}  // namespace pc

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker: what the system's libraries below SDL keep until
// the process ends is not ours to free, and their count is no news on a
// program's standard error. Here, in the program itself, where the leak
// checker looks for them at start (never in the module); weak, as in
// sdl_frontend.cpp.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\n";
}
extern "C" __attribute__((weak)) const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
