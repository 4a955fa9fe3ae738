#include "designer/text_screen_file.h"

#include "platform/pc.h"

namespace designer {

void save_text_screen(Designer& d, std::string_view name) {
  pc::TextFile f(false);
  d.pc.dos.assign(f, name);
  d.pc.dos.save(f, d.lib.text_screen_bytes());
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
