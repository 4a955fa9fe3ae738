#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"

namespace pc {

namespace {

constexpr char kCtrlZ = 26;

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

// DOS marks a file read-only when the user may not write it. The mode bits
// decide, also for root, so that a read-only file stays read-only for everyone.
bool host_read_only(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return false;
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) == 0;
  if (st.st_gid == ::getegid()) return (st.st_mode & S_IWGRP) == 0;
  return (st.st_mode & S_IWOTH) == 0;
}

FileDevice device_of(std::string_view name) {
  std::string upper = dos_upper(name);
  if (!upper.empty() && upper.back() == ':') upper.pop_back();
  if (upper.empty() || upper == "CON") return FileDevice::std_out;
  if (upper == "LPT1" || upper == "PRN") return FileDevice::printer;
  if (upper == "NUL") return FileDevice::nul;
  return FileDevice::disk;
}

}  // namespace

DosFile::~DosFile() {
  if (owner != nullptr && mode != FileMode::closed) owner->release(*this);
}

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

void Dos::release(DosFile& f) {
  if (f.device == FileDevice::disk && f.fd >= 0) {
    ::close(f.fd);
    --open_files_;
  }
  f.fd = -1;
  f.mode = FileMode::closed;
  f.owner = nullptr;
}

void Dos::assign(DosFile& f, std::string_view name) {
  if (f.mode != FileMode::closed) release(f);
  f.name = std::string(name);
  if (auto* t = dynamic_cast<TextFile*>(&f)) {
    t->in_buffer.clear();
    t->in_pos = 0;
    t->at_end = false;
  }
}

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
  int flags = O_CLOEXEC;
  if (mode == FileMode::input) flags |= O_RDONLY;
  if (mode == FileMode::output) flags |= O_WRONLY;
  if (mode == FileMode::inout) flags |= O_RDWR;
  if (create) flags |= O_CREAT;
  if (truncate) flags |= O_TRUNC;
  int fd = ::open(host.c_str(), flags, 0666);
  if (fd < 0 && errno == EACCES && mode == FileMode::inout && !truncate) {
    mode = FileMode::input;
    fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    io_fail(f, open_error(errno));
    return false;
  }
  f.fd = fd;
  f.mode = mode;
  f.owner = this;
  ++open_files_;
  return true;
}

// --- text files

void Dos::reset(TextFile& f) {
  if (!io_begin(f)) return;
  if (f.mode != FileMode::closed) release(f);
  // A fresh open starts with nothing read ahead: reopening the input drops
  // whatever was pending.
  f.in_buffer.clear();
  f.in_pos = 0;
  f.at_end = false;
  f.device = device_of(f.name);
  switch (f.device) {
    case FileDevice::std_out:
      f.device = FileDevice::std_in;
      f.mode = FileMode::input;
      f.fd = STDIN_FILENO;
      f.owner = this;
      break;
    case FileDevice::nul:
    case FileDevice::printer:
      // Nothing to read from either: the file is at its end at once.
      f.mode = FileMode::input;
      f.owner = this;
      f.at_end = true;
      break;
    default:
      if (!open_disk(f, FileMode::input, false, false)) return;
  }
  io_end(f);
}

void Dos::rewrite(TextFile& f) {
  if (!io_begin(f)) return;
  if (f.mode != FileMode::closed) release(f);
  f.device = device_of(f.name);
  if (f.device == FileDevice::disk) {
    if (!open_disk(f, FileMode::output, true, true)) return;
  } else {
    if (f.device == FileDevice::std_out) reopen_stdout();
    if (f.device == FileDevice::printer && !open_printer()) {
      io_fail(f, rterr::kAccessDenied);
      return;
    }
    f.mode = FileMode::output;
    f.owner = this;
  }
  io_end(f);
}

void Dos::append(TextFile& f) {
  if (!io_begin(f)) return;
  if (f.mode != FileMode::closed) release(f);
  f.device = device_of(f.name);
  if (f.device != FileDevice::disk) {
    rewrite(f);
    return;
  }
  if (!open_disk(f, FileMode::output, false, false)) return;
  // A DOS text file may end in Ctrl-Z; new text takes its place, so the file
  // does not end before it.
  struct stat st {};
  if (::fstat(f.fd, &st) == 0 && st.st_size > 0) {
    int probe = ::open(drives_.resolve(f.name).host_path().c_str(), O_RDONLY | O_CLOEXEC);
    char last = 0;
    if (probe >= 0 && ::pread(probe, &last, 1, st.st_size - 1) == 1 && last == kCtrlZ)
      (void)!::ftruncate(f.fd, st.st_size - 1);
    if (probe >= 0) ::close(probe);
  }
  ::lseek(f.fd, 0, SEEK_END);
  io_end(f);
}

bool Dos::fill_text(TextFile& f) {
  if (f.at_end) return false;
  if (f.in_pos > 0) {
    f.in_buffer.erase(0, f.in_pos);
    f.in_pos = 0;
  }
  if (f.device == FileDevice::std_in && !stdin_redirected_) {
    if (!line_input_) {
      f.at_end = true;
      return false;
    }
    f.in_buffer += line_input_(126);
    f.in_buffer += "\r\n";
    return true;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n > 0) {
      f.in_buffer.append(buf, static_cast<size_t>(n));
      return true;
    }
    if (n == 0) {
      f.at_end = true;
      return false;
    }
    if (errno == EINTR) continue;
    f.at_end = true;
    runtime_.set_io_error(rterr::kDiskRead);
    return false;
  }
}

// The next character without taking it, or -1 at the end of the file (a Ctrl-Z
// is the end as well).
int Dos::peek_text(TextFile& f) {
  if (f.in_pos >= f.in_buffer.size() && !fill_text(f)) return -1;
  char c = f.in_buffer[f.in_pos];
  return c == kCtrlZ ? -1 : static_cast<unsigned char>(c);
}

std::string Dos::read_line(TextFile& f, size_t max_chars) {
  std::string line;
  if (!io_begin(f)) return line;
  if (f.mode != FileMode::input) {
    io_fail(f, f.mode == FileMode::closed ? rterr::kNotOpen : rterr::kNotOpenForInput);
    return line;
  }
  int c;
  while ((c = peek_text(f)) >= 0 && c != '\r' && c != '\n') {
    if (line.size() < max_chars) line.push_back(static_cast<char>(c));
    ++f.in_pos;
  }
  if (c == '\r') {
    ++f.in_pos;
    if (peek_text(f) == '\n') ++f.in_pos;
  } else if (c == '\n') {
    ++f.in_pos;
  }
  io_end(f);
  return line;
}

bool Dos::eof(TextFile& f) {
  if (!io_begin(f)) return true;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return true;
  }
  if (f.mode != FileMode::input) return true;
  // The keyboard has no end; asking would wait for a line.
  if (f.device == FileDevice::std_in && !stdin_redirected_ && f.in_pos >= f.in_buffer.size()) return false;
  bool end = peek_text(f) < 0;
  io_end(f);
  return end;
}

bool Dos::eoln(TextFile& f) {
  if (!io_begin(f)) return true;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return true;
  }
  if (f.mode != FileMode::input) return true;
  int c = peek_text(f);
  io_end(f);
  return c < 0 || c == '\r' || c == '\n';
}

bool Dos::write_bytes(DosFile& f, std::string_view bytes) {
  switch (f.device) {
    case FileDevice::std_out:
      write_stdout(bytes);
      return runtime_.pending_io() == 0;
    case FileDevice::printer:
      if (!write_printer(bytes)) {
        runtime_.set_io_error(rterr::kDiskWrite);
        return false;
      }
      return true;
    case FileDevice::nul: return true;
    default: break;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      runtime_.set_io_error(rterr::kDiskWrite);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

void Dos::write(TextFile& f, std::string_view text) {
  if (!io_begin(f)) return;
  if (f.mode != FileMode::output) {
    io_fail(f, f.mode == FileMode::closed ? rterr::kNotOpen : rterr::kNotOpenForOutput);
    return;
  }
  write_bytes(f, text);
  io_end(f);
}

void Dos::write_line(TextFile& f, std::string_view text) {
  if (!io_begin(f)) return;
  std::string line(text);
  line += "\r\n";
  write(f, line);
}

// --- block files

void Dos::reset(BlockFile& f, uint16_t record_size) {
  if (!io_begin(f)) return;
  if (f.mode != FileMode::closed) release(f);
  f.record_size = record_size == 0 ? 128 : record_size;
  f.device = FileDevice::disk;
  if (!open_disk(f, FileMode::inout, false, false)) return;
  io_end(f);
}

void Dos::rewrite(BlockFile& f, uint16_t record_size) {
  if (!io_begin(f)) return;
  if (f.mode != FileMode::closed) release(f);
  f.record_size = record_size == 0 ? 128 : record_size;
  f.device = FileDevice::disk;
  if (!open_disk(f, FileMode::inout, true, true)) return;
  io_end(f);
}

size_t Dos::block_read(BlockFile& f, void* buffer, size_t count, size_t* moved) {
  if (moved != nullptr) *moved = 0;
  if (!io_begin(f)) return 0;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return 0;
  }
  size_t want = count * f.record_size;
  size_t got = 0;
  auto* out = static_cast<char*>(buffer);
  while (got < want) {
    ssize_t n = ::read(f.fd, out + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      io_fail(f, rterr::kDiskRead);
      return 0;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // Only whole records move: a partial one at the end stays unread.
  size_t records = got / f.record_size;
  if (got % f.record_size != 0) ::lseek(f.fd, -static_cast<off_t>(got % f.record_size), SEEK_CUR);
  if (moved != nullptr) {
    *moved = records;
  } else if (records < count) {
    io_fail(f, rterr::kDiskRead);
    return records;
  }
  io_end(f);
  return records;
}

size_t Dos::block_write(BlockFile& f, const void* buffer, size_t count, size_t* moved) {
  if (moved != nullptr) *moved = 0;
  if (!io_begin(f)) return 0;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return 0;
  }
  if (f.mode == FileMode::input) {
    io_fail(f, rterr::kAccessDenied);
    return 0;
  }
  size_t want = count * f.record_size;
  size_t done = 0;
  bool failed = false;
  bool full = false;
  const auto* in = static_cast<const char*>(buffer);
  while (done < want) {
    ssize_t n = ::write(f.fd, in + done, want - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      full = n == 0 || errno == ENOSPC || errno == EDQUOT;
      failed = !full;
      break;
    }
    done += static_cast<size_t>(n);
  }
  size_t records = done / f.record_size;
  if (moved != nullptr) *moved = records;
  // A full disk moves fewer records; that is a failure only for a caller who
  // did not ask how many moved. Any other write error always is.
  if (failed || (moved == nullptr && records < count)) {
    io_fail(f, rterr::kDiskWrite);
    return records;
  }
  io_end(f);
  return records;
}

void Dos::seek(BlockFile& f, uint32_t record) {
  if (!io_begin(f)) return;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return;
  }
  if (::lseek(f.fd, static_cast<off_t>(record) * f.record_size, SEEK_SET) < 0) {
    io_fail(f, rterr::kDiskRead);
    return;
  }
  io_end(f);
}

int32_t Dos::file_size(BlockFile& f) {
  if (!io_begin(f)) return 0;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return 0;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) {
    io_fail(f, rterr::kDiskRead);
    return 0;
  }
  io_end(f);
  return static_cast<int32_t>(st.st_size / f.record_size);
}

int32_t Dos::file_pos(BlockFile& f) {
  if (!io_begin(f)) return 0;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return 0;
  }
  off_t at = ::lseek(f.fd, 0, SEEK_CUR);
  io_end(f);
  return static_cast<int32_t>(at / f.record_size);
}

bool Dos::eof(BlockFile& f) {
  if (!io_begin(f)) return true;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return true;
  }
  struct stat st {};
  off_t at = ::lseek(f.fd, 0, SEEK_CUR);
  bool end = ::fstat(f.fd, &st) != 0 || at >= st.st_size;
  io_end(f);
  return end;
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
    io_begin(f);
    return;
  }
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return;
  }
  if (f.device == FileDevice::std_out) flush_stdout();
  bool failed = f.device == FileDevice::disk && f.fd >= 0 && ::close(f.fd) != 0 && errno != EINTR;
  if (f.device == FileDevice::disk && f.fd >= 0) --open_files_;
  f.fd = -1;
  f.mode = FileMode::closed;
  f.owner = nullptr;
  if (failed) {
    io_fail(f, rterr::kDiskWrite);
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
  if (S_ISDIR(st.st_mode) || host_read_only(st) || ::unlink(host.c_str()) != 0) {
    io_fail(f, rterr::kAccessDenied);
    return;
  }
  io_end(f);
}

namespace {
// Both names of a rename, resolved; 0 or the DOS error.
uint16_t resolve_pair(const DriveMap& drives, std::string_view from, std::string_view to, std::string& host_from,
                      std::string& host_to, bool& target_exists) {
  ResolvedPath a = drives.resolve(from);
  if (a.error != 0) return a.error;
  if (a.leaf.empty() || !a.exists) return rterr::kFileNotFound;
  ResolvedPath b = drives.resolve(to);
  if (b.error != 0) return b.error;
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
  if (error == 0 && target_exists && ::stat(to.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || host_read_only(st)))
    error = rterr::kAccessDenied;
  if (error == 0 && ::rename(from.c_str(), to.c_str()) != 0) error = rterr::kAccessDenied;
  if (error != 0) {
    io_fail(f, error);
    return;
  }
  f.name = std::string(target_name);
  io_end(f);
}

bool Dos::file_exists(std::string_view name) {
  TextFile f(false);
  assign(f, name);
  reset(f);
  if (f.mode != FileMode::closed) close(f);
  return runtime_.io_result() == 0;
}

}  // namespace pc
