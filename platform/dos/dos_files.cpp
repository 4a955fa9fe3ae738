/*
 * Opens, closes, erases, renames and replaces files on the host and turns host failures into
 * run-time error codes. Erase, rename and replace begin with io_begin, which skips them while an
 * earlier failure is pending, and finish in io_end or io_fail, where a guarded file has its status
 * checked. Closing differs, since a handle is given back even with a failure pending. open_files_
 * goes up in open_disk and down in release and close, in step with the disk descriptors.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"

namespace pc {

namespace {

// Errors not listed become access denied, among them ENXIO, which a FIFO without a reader gives
// when opened for writing.
uint16_t open_error(int err) {
  switch (err) {
    case ENOENT: return rterr::kFileNotFound;
    case ENOTDIR: return rterr::kPathNotFound;
    case EMFILE:
    case ENFILE: return rterr::kTooManyFiles;
    case ENOSPC:
    case EDQUOT: return rterr::kDiskWrite;
    default: return rterr::kAccessDenied;
  }
}

}  // namespace

// One trailing colon is dropped: "con:" is compared as "CON", and ":" counts as an empty name.
FileDevice device_of(std::string_view name) {
  std::string upper = dos_upper(name);
  if (!upper.empty() && upper.back() == ':') upper.pop_back();
  if (upper.empty() || upper == "CON") return FileDevice::std_out;
  if (upper == "LPT1" || upper == "PRN") return FileDevice::printer;
  if (upper == "NUL") return FileDevice::nul;
  return FileDevice::disk;
}

// An open file reaches back into its Dos here, so it must not outlive it. Closing clears owner,
// after which the order no longer matters.
DosFile::~DosFile() {
  if (owner != nullptr && mode != FileMode::closed) owner->release(*this);
}

// False tells the caller to return without doing anything; the earlier failure stays pending for
// an unguarded file.
bool Dos::io_begin(const DosFile& f) {
  if (runtime_.pending_io() == 0) return true;
  if (f.guarded) runtime_.check_io();
  return false;
}

void Dos::io_fail(const DosFile& f, uint16_t code) {
  runtime_.set_io_error(code);
  io_end(f);
}

void Dos::io_end(const DosFile& f) {
  if (f.guarded) runtime_.check_io();
}

// Closes without recording a failure of the descriptor's close, for the destructor, for assign on
// a file still open and for a close while a failure is pending. Buffered standard output is not
// flushed here.
void Dos::release(DosFile& f) {
  if (f.device == FileDevice::disk && f.fd >= 0) {
    ::close(f.fd);
    --open_files_;
  }
  if (f.device == FileDevice::printer && f.mode != FileMode::closed) close_printer();
  f.fd = -1;
  f.mode = FileMode::closed;
  f.owner = nullptr;
}

void Dos::assign(DosFile& f, std::string_view name) {
  if (f.mode != FileMode::closed) release(f);
  f.name = std::string(name);
  // Text read ahead from the former file must not be handed out under the new name.
  if (auto* t = dynamic_cast<TextFile*>(&f)) {
    t->in_buffer.clear();
    t->in_pos = 0;
    t->at_end = false;
  }
}

// On false the failure has already been recorded through io_fail, so the caller need only return.
// On true f.mode holds the mode obtained, which may be input where inout was asked for.
bool Dos::open_disk(DosFile& f, FileMode mode, bool create, bool truncate) {
  if (open_files_ >= kMaxOpenFiles) {
    io_fail(f, rterr::kTooManyFiles);
    return false;
  }
  ResolvedPath path = drives_.resolve(f.name);
  if (path.error != 0) {
    io_fail(f, path.error);
    return false;
  }
  if (path.leaf.empty()) {
    io_fail(f, rterr::kAccessDenied);
    return false;
  }
  std::string host = path.host_path();
  struct stat st {};
  bool exists = ::stat(host.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    io_fail(f, rterr::kAccessDenied);
    return false;
  }
  if (!exists && !create) {
    io_fail(f, rterr::kFileNotFound);
    return false;
  }
  bool read_only = exists && host_read_only(st);
  if (read_only && mode == FileMode::output) {
    io_fail(f, rterr::kAccessDenied);
    return false;
  }
  if (read_only && mode == FileMode::inout) {
    if (truncate) {
      io_fail(f, rterr::kAccessDenied);
      return false;
    }
    mode = FileMode::input;
  }
  // Opened without waiting: a FIFO without a writer opens for reading (and
  // reads as an empty file) instead of waiting for one, and one without a
  // reader refuses writing at once. Reads and writes then wait as usual.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (mode == FileMode::input) flags |= O_RDONLY;
  if (mode == FileMode::output) flags |= O_WRONLY;
  if (mode == FileMode::inout) flags |= O_RDWR;
  if (create) flags |= O_CREAT;
  if (truncate) flags |= O_TRUNC;
  int fd = ::open(host.c_str(), flags, 0666);
  // The host may refuse writing for reasons the permission test above did not show. Reading alone
  // is then tried, but not when truncating, which needs write access.
  if (fd < 0 && errno == EACCES && mode == FileMode::inout && !truncate) {
    mode = FileMode::input;
    fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  }
  if (fd >= 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    io_fail(f, open_error(errno));
    return false;
  }
  // The file's fields and the count change only after everything has succeeded, so a failed open
  // leaves f as it was.
  f.fd = fd;
  f.mode = mode;
  f.owner = this;
  ++open_files_;
  return true;
}

// --- both kinds

void Dos::close(DosFile& f) {
  if (runtime_.pending_io() != 0) {
    // The failure stays pending for the caller, but the handle is given back:
    // a file left open by a skipped close would count against the open-file
    // limit for the rest of the run.
    if (f.mode != FileMode::closed) {
      if (f.device == FileDevice::std_out) flush_stdout();
      release(f);
    }
    // A guarded file's pending failure becomes its run-time error here.
    (void)io_begin(f);
    return;
  }
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return;
  }
  if (f.device == FileDevice::std_out) flush_stdout();
  // An interrupted close does not count as a failure, and the count drops whatever close returns,
  // because the descriptor is not used again.
  bool failed = f.device == FileDevice::disk && f.fd >= 0 && ::close(f.fd) != 0 && errno != EINTR;
  if (f.device == FileDevice::disk && f.fd >= 0) --open_files_;
  // A printout closed on the way out of an exception cannot serve the keyboard,
  // which may end the run by one more.
  const PrinterEnd how = std::uncaught_exceptions() > 0 ? PrinterEnd::quietly : PrinterEnd::serving_keys;
  uint16_t printer_error = f.device == FileDevice::printer ? close_printer(how) : 0;
  // The file is marked closed before a failure is reported: for a guarded file io_fail may not
  // return, and the destructor must then find nothing left to release.
  f.fd = -1;
  f.mode = FileMode::closed;
  f.owner = nullptr;
  if (failed || printer_error != 0) {
    io_fail(f, failed ? rterr::kDiskWrite : printer_error);
    return;
  }
  io_end(f);
}

void Dos::erase(DosFile& f) {
  if (!io_begin(f)) return;
  ResolvedPath path = drives_.resolve(f.name);
  if (path.error != 0) {
    io_fail(f, path.error);
    return;
  }
  struct stat st {};
  std::string host = path.host_path();
  if (path.leaf.empty() || ::stat(host.c_str(), &st) != 0) {
    io_fail(f, path.leaf.empty() ? rterr::kAccessDenied : rterr::kFileNotFound);
    return;
  }
  // Unlinking on the host depends on the folder's permissions, not the file's, so a read-only file
  // has to be refused explicitly.
  if (S_ISDIR(st.st_mode) || host_read_only(st) || ::unlink(host.c_str()) != 0) {
    io_fail(f, rterr::kAccessDenied);
    return;
  }
  io_end(f);
}

namespace {
// Both names of a rename, resolved; 0 or the DOS error.
uint16_t resolve_pair(const DriveMap& drives, std::string_view from, std::string_view to,
                      std::string& host_from, std::string& host_to, bool& target_exists) {
  ResolvedPath a = drives.resolve(from);
  if (a.error != 0) return a.error;
  if (a.leaf.empty() || !a.exists) return rterr::kFileNotFound;
  ResolvedPath b = drives.resolve(to);
  if (b.error != 0) return b.error;
  // Both names must be on the same drive letter, even if two letters lead to the same host file
  // system.
  if (b.leaf.empty() || a.drive != b.drive) return rterr::kAccessDenied;
  host_from = a.host_path();
  host_to = b.host_path();
  target_exists = b.exists;
  return 0;
}
}  // namespace

void Dos::rename(DosFile& f, std::string_view new_name) {
  if (!io_begin(f)) return;
  std::string from, to;
  bool target_exists = false;
  uint16_t error = resolve_pair(drives_, f.name, new_name, from, to, target_exists);
  // The host's rename would silently overwrite an existing target, so that case is refused before
  // the call.
  if (error == 0 && (target_exists || ::rename(from.c_str(), to.c_str()) != 0)) error = rterr::kAccessDenied;
  if (error != 0) {
    io_fail(f, error);
    return;
  }
  f.name = std::string(new_name);
  io_end(f);
}

void Dos::replace(DosFile& f, std::string_view target_name) {
  if (!io_begin(f)) return;
  std::string from, to;
  bool target_exists = false;
  uint16_t error = resolve_pair(drives_, f.name, target_name, from, to, target_exists);
  struct stat st {};
  // The host's rename does not ask whether the target itself may be written, so a read-only one is
  // refused here.
  if (error == 0 && target_exists && ::stat(to.c_str(), &st) == 0 &&
      (S_ISDIR(st.st_mode) || host_read_only(st)))
    error = rterr::kAccessDenied;
  if (error == 0 && ::rename(from.c_str(), to.c_str()) != 0) error = rterr::kAccessDenied;
  if (error != 0) {
    io_fail(f, error);
    return;
  }
  // From here on f stands for the target, and later operations on it go there.
  f.name = std::string(target_name);
  io_end(f);
}

bool Dos::file_exists(std::string_view name) {
  TextFile f(false);
  assign(f, name);
  reset(f);
  if (f.mode != FileMode::closed) close(f);
  // io_result hands over the status and clears it, so a failed open shows as false and leaves
  // nothing pending.
  return runtime_.io_result() == 0;
}

}  // namespace pc
