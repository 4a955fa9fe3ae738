#pragma once
#include <memory>
#include <string>

#include "platform/input/key_script.h"
#include "platform/machine/adapter.h"
#include "platform/machine/frontend.h"

namespace pc {

// The web front-end: the PC's screen in the page's canvas with the window
// front-end's pixels, its keyboard from the page's key events and touch key
// bar, its speaker through WebAudio. Keys from `script` are typed first (the
// page's ?keys=), then the person takes over. Returns nullptr with `error` set
// when the screen cannot be shown.
[[nodiscard]] std::unique_ptr<FrontEnd> make_web_frontend(KeyScript script, AdapterKind adapter,
                                                          std::string& error);

}  // namespace pc
