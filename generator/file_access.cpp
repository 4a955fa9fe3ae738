#include "generator/file_access.h"

#include "platform/dos/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/runtime/runtime.h"

namespace generator {

std::string ReadFileStart(pc::Dos& dos, pc::Runtime& runtime, std::string_view name, std::size_t size,
                          std::vector<std::uint8_t>& bytes, std::uint16_t* dos_error) {
  if (dos_error != nullptr) *dos_error = 0;
  runtime.clear_io_error();
  pc::BlockFile f(false);
  dos.assign(f, name);
  dos.reset(f, 1);
  std::vector<std::uint8_t> buffer(size);
  std::size_t moved = 0;
  dos.block_read(f, buffer.data(), size, &moved);
  std::uint16_t code = runtime.io_result();
  if (code != 0) {
    if (f.mode != pc::FileMode::closed) dos.close(f);
    runtime.clear_io_error();
  } else {
    dos.close(f);
    code = runtime.io_result();
  }
  if (code != 0) {
    if (dos_error != nullptr) *dos_error = code;
    return pc::dos_error_words(code);
  }
  if (moved < size) return "File too short";
  bytes = std::move(buffer);
  return {};
}

std::string WriteFileReplacing(pc::Dos& dos, pc::Runtime& runtime, std::string_view name,
                               std::string_view bytes) {
  runtime.clear_io_error();
  pc::BlockFile f(false);
  dos.assign(f, name);
  dos.save(f, bytes);
  const std::uint16_t code = runtime.io_result();
  return code == 0 ? std::string() : pc::dos_error_words(code);
}

}  // namespace generator
