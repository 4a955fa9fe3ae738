#include "platform/frontend/sdl/alsa_messages.h"

#include <dlfcn.h>

namespace pc {

namespace {

// The library's error handler, snd_lib_error_handler_t.
void say_nothing(const char*, int, const char*, int, const char*, ...) {}
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace

void quiet_alsa_messages() {
  // The name SDL loads. The library stays loaded for the rest of the process,
  // so the handler set here stays set however often SDL loads and lets go of it.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler != nullptr) set_handler(say_nothing);
}

}  // namespace pc
