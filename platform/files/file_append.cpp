#include "platform/files/file_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/link_target.h"
#include "platform/files/read_only.h"

namespace pc {

int open_for_append(const std::string& path) {
  const LinkTarget target = follow_links(path);
  if (target.error != 0) {
    errno = target.error;
    return -1;
  }
  // The last part is no link any more (a descriptor's excepted, which the kernel
  // must follow): one planted from now on is refused, not followed.
  int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC;
  if (!target.open_descriptor) flags |= O_NOFOLLOW;
  int fd = ::open(target.path.c_str(), flags, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  const int error = ::fstat(fd, &st) != 0 ? errno : host_read_only(st) ? EACCES : 0;
  if (error != 0) {
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace pc
