#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/dos/dos.h"
#include "platform/files/file_append.h"

namespace pc {

TextFile& Dos::printer() {
  if (printer_file_.mode == FileMode::closed) {
    assign(printer_file_, "LPT1");
    rewrite(printer_file_);
  }
  return printer_file_;
}

bool Dos::open_printer() {
  if (printer_fd_ >= 0) return true;
  const std::string& target = settings_.printer;
  if (!target.empty() && target[0] == '|') {
    // The command is the user's own setting; running it is what was asked for.
    FILE* pipe = ::popen(target.c_str() + 1, "w");
    if (pipe == nullptr) return false;
    printer_pipe_ = pipe;
    printer_fd_ = ::fileno(pipe);
    return true;
  }
  // Printouts accumulate as they would on paper: a later run never erases an
  // earlier one.
  // A link someone else planted is not followed, and a read-only file is not
  // written, root or not.
  printer_fd_ = open_for_append(target.empty() ? "LPT1.PRN" : target);
  return printer_fd_ >= 0;
}

bool Dos::write_printer(std::string_view bytes) {
  if (!open_printer()) return false;
  // A printer command that has ended must fail the write, not kill the program
  // with SIGPIPE: block the signal for the write and take it back if it came.
  sigset_t pipe_set, old_set;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  bool is_pipe = printer_pipe_ != nullptr;
  if (is_pipe) pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
  bool ok = true;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(printer_fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (is_pipe) {
    timespec zero{};
    while (sigtimedwait(&pipe_set, nullptr, &zero) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
  }
  return ok;
}

uint16_t Dos::close_printer() {
  printer_file_.owner = nullptr;
  printer_file_.mode = FileMode::closed;
  uint16_t error = 0;
  if (printer_pipe_ != nullptr) {
    // A printer command that fails has not printed: that is the printer's fault.
    if (::pclose(static_cast<FILE*>(printer_pipe_)) != 0) error = rterr::kDeviceWriteFault;
  } else if (printer_fd_ >= 0) {
    if (::close(printer_fd_) != 0 && errno != EINTR) error = rterr::kDiskWrite;
  }
  printer_pipe_ = nullptr;
  printer_fd_ = -1;
  return error;
}

}  // namespace pc
