/*
 * Saves screen memory as text and measures files, with failures reported through the run-time's
 * shared I/O status. A save writes and closes its scratch file before that file may replace the
 * target.
 */
#include "designer/text_screen_file.h"

#include <string>

#include "platform/pc.h"

namespace designer {
namespace {

// The scratch file beside `name`: same directory and base name, extension $$$.
std::string scratch_name(std::string_view name) {
  // The dot is sought after the last separator, so A.B\FORM.ASC gives A.B\FORM.$$$ and a dotted
  // directory stays whole.
  size_t leaf = name.find_last_of("\\/:");
  leaf = leaf == std::string_view::npos ? 0 : leaf + 1;
  size_t dot = name.find('.', leaf);
  return std::string(name.substr(0, dot)) + ".$$$";
}

}  // namespace

void save_text_screen(Designer& d, std::string_view name) {
  pc::Dos& dos = d.pc.dos;
  pc::Runtime& runtime = d.pc.runtime;
  const uint32_t screen = d.lib.ScreenOrigin.linear();
  pc::TextFile f(false);
  dos.assign(f, scratch_name(name));
  dos.rewrite(f);
  for (uint32_t row = 0; row < 25; ++row) {
    std::string line;
    for (uint32_t col = 0; col < 80; ++col) {
      line += static_cast<char>(d.pc.machine.memory().read8(screen + row * 160 + col * 2));
    }
    size_t last = line.find_last_not_of(' ');
    // An all-blank row finds no last character and becomes an empty line.
    line.erase(last == std::string::npos ? 0 : last + 1);
    dos.write_line(f, line);
  }
  dos.close(f);
  uint16_t err = runtime.io_result();
  if (err == 0) {
    dos.replace(f, name);
    err = runtime.io_result();
  }
  if (err != 0) {
    // The scratch file goes; the failure stays pending for the caller.
    dos.erase(f);
    // Drops whatever the erase left pending, so that the caller sees the error that stopped the
    // save.
    runtime.clear_io_error();
    runtime.set_io_error(err);
  }
}

std::optional<int32_t> file_size_of(Designer& d, std::string_view name) {
  pc::BlockFile f(false);
  d.pc.dos.assign(f, name);
  d.pc.dos.reset(f, 1);
  int32_t size = d.pc.dos.file_size(f);
  d.pc.dos.close(f);
  if (d.pc.runtime.pending_io() != 0) return std::nullopt;
  return size;
}

}  // namespace designer
