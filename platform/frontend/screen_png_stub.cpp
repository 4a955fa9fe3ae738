#include "platform/frontend/screen_dump.h"

namespace pc {

// Until the picture writer lands, a .png request says so instead of writing junk.
std::string write_screen_png(const Machine&, const std::string& path) {
  return "cannot write " + path + ": pictures are not supported yet";
}

}  // namespace pc
