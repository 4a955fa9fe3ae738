#include "platform/files/file_replace.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/files/link_target.h"
#include "platform/files/read_only.h"
#include "platform/files/whole_write.h"

namespace pc {

namespace {

// A descriptor closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; 0 or the errno of the close.
  int close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

// Six letters and digits no one can foresee, so that no one can plant the name
// ahead of the save.
std::string unforeseeable_letters() {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    bits = static_cast<uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(now.tv_sec);
  }
  std::string out;
  for (int i = 0; i < 6; ++i) {
    out += kLetters[bits % (sizeof kLetters - 1)];
    bits /= sizeof kLetters - 1;
  }
  return out;
}

// A device, a FIFO or a descriptor takes the bytes as it is: it has no folder
// entry that a new file could take the place of.
int write_in_place(const std::string& path, bool open_descriptor, std::string_view bytes) {
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  // A file behind a descriptor (standard output sent to a file) gets the bytes
  // after what the process wrote there, as its own writes would.
  if (open_descriptor) flags |= O_APPEND;
  Descriptor fd(::open(path.c_str(), flags));
  if (fd.get() < 0) return errno;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return errno;
  if (host_read_only(st)) return EACCES;
  // Opened without waiting (a FIFO without a reader fails at once); written
  // waiting, as any writer does.
  if (::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  if (int error = write_whole(fd.get(), bytes); error != 0) return error;
  return fd.close();
}

}  // namespace

int replace_file(const std::string& path, std::string_view bytes) {
  if (path.empty()) return ENOENT;
  if (path.back() == '/') return EISDIR;
  const LinkTarget target = follow_links(path);
  if (target.error != 0) return target.error;
  struct stat old {};
  const bool exists = ::stat(target.path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (target.open_descriptor || (exists && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode)))
    return write_in_place(target.path, target.open_descriptor, bytes);
  if (exists && S_ISDIR(old.st_mode)) return EISDIR;
  if (exists && host_read_only(old)) return EACCES;

  Descriptor folder(::open(folder_of(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return errno;
  const std::string name = last_part_of(target.path);
  // Room for the mark, the process number and the letters within a name's 255 bytes.
  const std::string stem = name.substr(0, 200) + std::string(kScratchMark) + std::to_string(::getpid()) + "-";
  std::string scratch;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    scratch = stem + unforeseeable_letters();
    fd = ::openat(folder.get(), scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  exists ? (old.st_mode & 0777) : 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  Descriptor file(fd);
  if (exists) {
    // The file keeps what it had: its permissions beyond the umask, and its
    // owner when the program may give it (root saving a user's file).
    (void)::fchmod(file.get(), old.st_mode & 0777);
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
      (void)::fchown(file.get(), old.st_uid, old.st_gid);
  }
  int error = write_whole(file.get(), bytes);
  if (error == 0 && ::fsync(file.get()) != 0) error = errno;
  if (int closed = file.close(); error == 0) error = closed;
  if (error == 0 && ::renameat(folder.get(), scratch.c_str(), folder.get(), name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(folder.get(), scratch.c_str(), 0);
    return error;
  }
  // The new name reaches the disk too; a folder that cannot be synced (some
  // file systems refuse) still holds the new file.
  (void)::fsync(folder.get());
  return 0;
}

}  // namespace pc
