// The entry point of libpc_window.so, the one symbol it exports.
#include <type_traits>

#include "platform/frontend/sdl/sdl_frontend.h"
#include "platform/frontend/sdl/window_module.h"

extern "C" __attribute__((visibility("default"))) pc::FrontEnd* pc_make_window_frontend(
    pc::KeyScript* script, const std::string* title, pc::AdapterKind adapter, std::string* error) {
  return pc::make_sdl_frontend(std::move(*script), *title, adapter, *error).release();
}

// The loader calls it through this type.
static_assert(std::is_same_v<pc::WindowModuleEntry, decltype(&pc_make_window_frontend)>);
