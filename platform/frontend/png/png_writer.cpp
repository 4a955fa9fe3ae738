/*
 * Encodes a picture into a temporary file in the target's directory, then renames it into place.
 * Each stage runs only if the ones before it succeeded, and a failure after the file is created
 * removes it and returns one message.
 */
#include "platform/frontend/png/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/modules/codecs.h"

namespace pc {

namespace {

// A new file beside `path`, created with the permissions an ordinary new file gets.
int create_beside(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    // O_EXCL refuses an existing name, so another file is never overwritten; only that collision
    // moves on to the next number.
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string write_png(const Picture& picture, const std::string& path) {
  std::string unavailable;
  const Codecs* codecs = load_codecs(unavailable);
  if (codecs == nullptr) return "cannot write " + path + ": " + unavailable;
  std::string temp;
  int fd = create_beside(path, temp);
  if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    // Saved first, because close and unlink may change errno.
    int error = errno;
    close(fd);
    unlink(temp.c_str());
    return "cannot write " + path + ": " + std::strerror(error);
  }
  char message[200] = {};
  bool ok =
      codecs->encode_png(file, picture.rgb.data(), picture.width, picture.height, message, sizeof message);
  int error = ok && std::ferror(file) ? errno : 0;
  ok = ok && !std::ferror(file);
  // Buffered data may reach the disk only here, so a full disk can first show up at the close.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    const char* why = message[0] != '\0' ? message : std::strerror(error ? error : EIO);
    return "cannot write " + path + ": " + why;
  }
  return {};
}

}  // namespace pc
