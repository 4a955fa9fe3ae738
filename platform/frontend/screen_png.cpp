/*
 * Connects write_screen's PNG hook to the picture writer, supplying the console font directory.
 */
#include "platform/fonts/pc_font.h"
#include "platform/frontend/png/screen_picture.h"
#include "platform/frontend/screen_dump.h"

namespace pc {

std::string write_screen_png(const Machine& m, const std::string& path) {
  return write_screen_picture(m, path, kConsoleFontDir);
}

}  // namespace pc
