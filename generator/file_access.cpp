/*
 * Reads the beginning of a file through the DOS layer and turns an I/O failure into a returned
 * code.
 */
#include "generator/file_access.h"

#include "platform/dos/dos.h"
#include "platform/runtime/runtime.h"

namespace generator {

std::uint16_t ReadFileStart(pc::Dos& dos, pc::Runtime& runtime, std::string_view name, std::size_t size,
                            std::vector<std::uint8_t>& bytes) {
  runtime.clear_io_error();
  bytes.clear();
  pc::BlockFile f(false);
  dos.assign(f, name);
  dos.reset(f, 1);
  std::vector<std::uint8_t> buffer(size);
  std::size_t moved = 0;
  dos.block_read(f, buffer.data(), size, &moved);
  std::uint16_t code = runtime.io_result();
  if (f.mode != pc::FileMode::closed) dos.close(f);
  // A close error counts only when the read worked, so an earlier failure is the one the caller
  // sees.
  if (code == 0) code = runtime.io_result();
  runtime.clear_io_error();
  if (code != 0) return code;
  buffer.resize(moved);
  bytes = std::move(buffer);
  return 0;
}

}  // namespace generator
