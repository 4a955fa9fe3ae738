#include "platform/frontend/png/png_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/file_replace.h"
#include "platform/modules/codecs.h"

namespace pc {

std::string write_png(const Picture& picture, const std::string& path) {
  std::string unavailable;
  const Codecs* codecs = load_codecs(unavailable);
  if (codecs == nullptr) return "cannot write " + path + ": " + unavailable;
  // Encoded in memory first, then saved as every file is: a picture that cannot
  // be made whole never touches the old file.
  char* encoded = nullptr;
  size_t size = 0;
  FILE* memory = open_memstream(&encoded, &size);
  if (memory == nullptr) return "cannot write " + path + ": " + std::strerror(errno);
  char message[200] = {};
  bool ok =
      codecs->encode_png(memory, picture.rgb.data(), picture.width, picture.height, message, sizeof message);
  // A stream in memory fails only for want of memory.
  int error = ok && std::ferror(memory) ? ENOMEM : 0;
  ok = ok && error == 0;
  if (std::fclose(memory) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) error = replace_file(path, std::string_view(encoded, size));
  std::free(encoded);
  if (!ok || error != 0) {
    const char* why = !ok && message[0] != '\0' ? message : std::strerror(error != 0 ? error : EIO);
    return "cannot write " + path + ": " + why;
  }
  return {};
}

}  // namespace pc
