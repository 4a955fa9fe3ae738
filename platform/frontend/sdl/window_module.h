#pragma once
#include <memory>
#include <string>

#include "platform/input/key_script.h"
#include "platform/machine/adapter.h"
#include "platform/machine/frontend.h"

namespace pc {

// The window front-end (PC_FRONTEND=sdl), as make_sdl_frontend makes it, from a
// module of its own (libpc_window.so) loaded only now: SDL and the forty-odd
// libraries below it (X11, Wayland, the sound servers) cost every other start
// several milliseconds of the dynamic loader's time and page faults. nullptr
// with `error` set (one line) when the module cannot be loaded or no window can
// be opened.
[[nodiscard]] std::unique_ptr<FrontEnd> open_window_frontend(KeyScript script, const std::string& title,
                                                             AdapterKind adapter, std::string& error);

// The module's one entry point, found by name.
inline constexpr const char* kWindowModuleEntry = "pc_make_window_frontend";
using WindowModuleEntry = FrontEnd* (*)(KeyScript* script, const std::string* title, AdapterKind adapter,
                                        std::string* error);

}  // namespace pc
