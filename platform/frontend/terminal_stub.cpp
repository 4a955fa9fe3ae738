#include "platform/frontend/terminal.h"

namespace pc {

// Placeholder until the terminal front-end is built: says so in one line.
std::unique_ptr<FrontEnd> make_terminal_frontend(std::vector<ScriptItem>, std::string& error) {
  error = "the terminal front-end is not built yet; set PC_FRONTEND=headless";
  return nullptr;
}

}  // namespace pc
