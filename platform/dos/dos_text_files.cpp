/*
 * Opens, reads and writes text files, whether the name stands for a disk file, the console, the
 * printer or the null device. Opening chooses the device and the mode, and later calls go by
 * these. Input flows from fill_text into in_buffer, peek_text looks at the character at in_pos,
 * and the reading methods move in_pos on. Output is not buffered here: write hands its bytes
 * straight to write_bytes. Public calls begin with io_begin and do nothing more if it refuses.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"

namespace pc {

namespace {

constexpr char kCtrlZ = 26;

}  // namespace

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
      // One name serves both directions of the console. Opened for reading it becomes std_in,
      // which fill_text and eof test for to treat the keyboard apart.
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
      // With this set, fill_text returns before it would use a descriptor, which these devices do
      // not have.
      f.at_end = true;
      break;
    default:
      if (!open_disk(f, FileMode::input, false, false)) return;
  }
  io_end(f);
}

// Mode and owner are set only once the device is ready, so a printer that fails to open does not
// leave the file marked for output.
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

// Only a disk file has an old end to continue from; for a device, appending is the same as
// rewrite.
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
  // An empty file has no last byte, and its offset of -1 could not be read.
  if (::fstat(f.fd, &st) == 0 && st.st_size > 0) {
    // The file is open for output, so its last byte is read through a second descriptor: for a
    // size of 10, the byte at offset 9.
    int probe = ::open(drives_.resolve(f.name).host_path().c_str(), O_RDONLY | O_CLOEXEC);
    char last = 0;
    bool ends_in_ctrl_z = probe >= 0 && ::pread(probe, &last, 1, st.st_size - 1) == 1 && last == kCtrlZ;
    if (probe >= 0) ::close(probe);
    // Text written after a Ctrl-Z that stays would be invisible to every reader.
    if (ends_in_ctrl_z && ::ftruncate(f.fd, st.st_size - 1) != 0) {
      release(f);
      io_fail(f, rterr::kDiskWrite);
      return;
    }
  }
  ::lseek(f.fd, 0, SEEK_END);
  io_end(f);
}

// Adds at least one character to in_buffer and returns true, or sets at_end and returns false.
// Once set, at_end holds until the file is opened again. What was already taken is dropped first,
// so the buffer does not grow with the file.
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
    // The line end makes even an empty line yield characters, and lets read_line see where the
    // line stops.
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
    // A failed read ends the file as well, so loops that wait for the end still stop.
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
  // The Ctrl-Z is not taken, so every later look stops at it again. The cast keeps byte 0xFF as
  // 255, apart from the -1 that means the end.
  return c == kCtrlZ ? -1 : static_cast<unsigned char>(c);
}

// A line ends at CR, LF, CR LF or the end of the file. Characters beyond max_chars are taken but
// dropped: with a limit of 3, "hello" gives "hel" and the next call starts on the following line.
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
    // The LF may lie in the next block, so this look can read again. A typed line brings both
    // characters together and does not wait here.
    if (peek_text(f) == '\n') ++f.in_pos;
  } else if (c == '\n') {
    ++f.in_pos;
  }
  io_end(f);
  return line;
}

// CR and LF come back as ordinary characters. At the end in_pos stays put, so each further call
// gives Ctrl-Z again.
char Dos::read_char(TextFile& f) {
  if (!io_begin(f)) return kCtrlZ;
  if (f.mode != FileMode::input) {
    io_fail(f, f.mode == FileMode::closed ? rterr::kNotOpen : rterr::kNotOpenForInput);
    return kCtrlZ;
  }
  int c = peek_text(f);
  if (c >= 0) ++f.in_pos;
  io_end(f);
  return c < 0 ? kCtrlZ : static_cast<char>(c);
}

int Dos::peek_char(TextFile& f) {
  if (!io_begin(f)) return -1;
  if (f.mode != FileMode::input) {
    io_fail(f, f.mode == FileMode::closed ? rterr::kNotOpen : rterr::kNotOpenForInput);
    return -1;
  }
  int c = peek_text(f);
  io_end(f);
  return c;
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

// Unlike eof, this waits for a typed line when the keyboard's buffer is empty.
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

// The caller has checked the mode. Failures are reported only through the runtime's I/O error.
void Dos::write_bytes(DosFile& f, std::string_view bytes) {
  switch (f.device) {
    case FileDevice::std_out: write_stdout(bytes); return;
    case FileDevice::printer:
      if (uint16_t error = write_printer(bytes); error != 0) runtime_.set_io_error(error);
      return;
    case FileDevice::nul: return;
    default: break;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part: if 6 of 10 bytes go out, the next round offers the 4 from offset
    // 6. Zero counts as failure, or the loop could spin for ever.
    if (n <= 0) {
      runtime_.set_io_error(rterr::kDiskWrite);
      return;
    }
    done += static_cast<size_t>(n);
  }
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

// Text and line end are joined so that they go out in a single write, which also checks the mode.
void Dos::write_line(TextFile& f, std::string_view text) {
  if (!io_begin(f)) return;
  std::string line(text);
  line += "\r\n";
  write(f, line);
}

}  // namespace pc
