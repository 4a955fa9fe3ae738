#include "platform/frontend/sdl/window_module.h"

namespace pc {

// A build made where SDL2 was missing: the setting is known, the window is not.
std::unique_ptr<FrontEnd> open_window_frontend(KeyScript, const std::string&, AdapterKind,
                                               std::string& error) {
  error =
      "PC_FRONTEND=sdl: this build has no window front-end (libsdl2-dev was missing when it was built); "
      "use terminal or headless";
  return nullptr;
}

}  // namespace pc
