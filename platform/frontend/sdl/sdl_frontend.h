#pragma once
#include <memory>
#include <string>

#include "platform/input/key_script.h"
#include "platform/machine/adapter.h"
#include "platform/machine/frontend.h"

namespace pc {

// The window front-end (PC_FRONTEND=sdl): the PC's screen, keyboard and speaker
// as a desktop window titled `title`. Keys from `script` are typed first, then
// the person at the keyboard takes over. Returns nullptr with `error` set (one
// line) when no window can be opened, or when this build has none.
[[nodiscard]] std::unique_ptr<FrontEnd> make_sdl_frontend(KeyScript script, const std::string& title,
                                                          AdapterKind adapter, std::string& error);

}  // namespace pc
