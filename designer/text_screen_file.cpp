/*
 * Saves the screen's text and measures files through the DOS layer, handing failures back as
 * codes.
 */
#include "designer/text_screen_file.h"

#include "platform/pc.h"

namespace designer {

uint16_t save_text_screen(Designer& d, std::string_view name) {
  return d.pc.dos.save_file(name, d.lib.text_screen_bytes());
}

FileSize file_size_of(Designer& d, std::string_view name) {
  d.pc.runtime.clear_io_error();
  pc::BlockFile f(false);
  d.pc.dos.assign(f, name);
  // A record size of 1 makes file_size count bytes.
  d.pc.dos.reset(f, 1);
  FileSize size;
  size.bytes = d.pc.dos.file_size(f);
  d.pc.dos.close(f);
  // Read once, after the close, so one check covers all the steps above.
  size.error = d.pc.runtime.io_result();
  return size;
}

}  // namespace designer
