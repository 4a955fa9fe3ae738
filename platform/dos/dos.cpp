#include "platform/dos/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_command_line.h"
#include "platform/machine/bios/bios_video.h"
#include "platform/machine/cp437.h"

namespace pc {

namespace {
// Standard input counts as redirected when it is a file or a pipe; a terminal,
// /dev/null or a closed descriptor is the keyboard, since a program started
// without any input of its own (by a launcher, a service, a test) must still be
// usable at its keyboard.
bool stdin_is_redirected(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

// Standard output counts as redirected wherever it leads but to a terminal (or
// nowhere, closed): `> /dev/null` throws the output away, as `> NUL` does on DOS.
bool stdout_is_redirected(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  return !isatty(fd);
}
}  // namespace

Dos::Dos(Machine& machine, Runtime& runtime, const DosConfig& settings, std::vector<std::string> args,
         bool has_display)
    : machine_(machine),
      runtime_(runtime),
      settings_(settings),
      args_(dos_arguments(args)),
      has_display_(has_display),
      drives_(settings) {
  stdout_redirected_ = stdout_is_redirected(STDOUT_FILENO);
  stdin_redirected_ = stdin_is_redirected(STDIN_FILENO);
}

Dos::~Dos() {
  flush_stdout();
  close_printer();
}

void Dos::write_stdout(std::string_view bytes) {
  if (has_display_ && !stdout_redirected_) {
    for (char c : bytes) bios_teletype(machine_, static_cast<uint8_t>(c));
    return;
  }
  stdout_buffer_.append(bytes.data(), bytes.size());
  // The limit is tested after the append, so a 5000-byte text with a limit of 4096 leaves whole in
  // one flush.
  if (stdout_buffer_.size() >= stdout_buffer_size_) flush_stdout();
}

void Dos::flush_stdout() {
  if (stdout_buffer_.empty()) return;
  std::string out = settings_.raw_codepage ? stdout_buffer_ : cp437_text_to_utf8(stdout_buffer_);
  // Emptied before writing: after a failed write the unsent rest is dropped, not sent again by the
  // next flush.
  stdout_buffer_.clear();
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (n <= 0) {
      runtime_.set_io_error(rterr::kDiskWrite);
      return;
    }
    done += static_cast<size_t>(n);
  }
}

void Dos::set_stdout_buffer_size(size_t bytes) {
  flush_stdout();
  stdout_buffer_size_ = bytes == 0 ? 1 : bytes;
}

void Dos::reopen_stdout() {
  flush_stdout();
  stdout_redirected_ = stdout_is_redirected(STDOUT_FILENO);
}

}  // namespace pc
