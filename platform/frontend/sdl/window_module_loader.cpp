#include "platform/frontend/sdl/window_module.h"
#include "platform/modules/module_loader.h"

namespace pc {

namespace {

constexpr const char* kModuleName = "libpc_window.so";

}  // namespace

std::unique_ptr<FrontEnd> open_window_frontend(KeyScript script, const std::string& title,
                                               AdapterKind adapter, std::string& error) {
  // Loaded once and kept: the front-end's code must outlive it.
  std::string why;
  auto entry = reinterpret_cast<WindowModuleEntry>(load_module_entry(kModuleName, kWindowModuleEntry, why));
  if (entry == nullptr) {
    error = "PC_FRONTEND=sdl: the window front-end's module " + why;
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
