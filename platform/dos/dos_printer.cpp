#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/dos/dos.h"
#include "platform/files/file_append.h"
#include "platform/files/whole_write.h"

extern char** environ;

namespace pc {

namespace {

using HostClock = std::chrono::steady_clock;

// A printout waits this long for its command before the keyboard is served in
// between: a key script that ends right after a printout must not end the run
// before a command that is about to finish has finished.
constexpr auto kQuietWait = std::chrono::seconds(1);
// Where no key can break off the wait, a command gets this long to finish.
constexpr auto kLongestUnservedWait = std::chrono::seconds(10);
// How long a command that was broken off gets to end before it is killed.
constexpr auto kStopWait = std::chrono::seconds(1);

// The signals the platform ignores or handles, as the command must get them: at
// their defaults, none held back.
void set_default_signals(posix_spawnattr_t& attr) {
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
    sigaddset(&defaults, signal);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
}

}  // namespace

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
  // The command is the user's own setting; running it is what was asked for.
  if (!target.empty() && target[0] == '|') return start_printer_command(target.substr(1));
  // Printouts accumulate as they would on paper: a later run never erases an
  // earlier one. A link someone else planted is not followed, and a read-only
  // file is not written, root or not.
  printer_fd_ = open_for_append(target.empty() ? "LPT1.PRN" : target);
  return printer_fd_ >= 0;
}

// The command runs under the shell with the printout as its standard input and
// nothing else of the program's: every descriptor the platform opens is
// close-on-exec. It gets a process group of its own, so that a printout broken
// off stops the command and whatever it started.
bool Dos::start_printer_command(const std::string& command) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setpgroup(&attr, 0);
  set_default_signals(attr);
  std::string shell = "sh", dash_c = "-c", text = command;
  char* argv[] = {shell.data(), dash_c.data(), text.data(), nullptr};
  pid_t pid = -1;
  int error = ::posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (error != 0) {
    ::close(fds[1]);
    return false;
  }
  // The printout goes in as the command takes it, never blocking the program:
  // while the pipe is full the keyboard is served (see wait_for_printer).
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  printer_fd_ = fds[1];
  printer_pid_ = pid;
  return true;
}

uint16_t Dos::write_printer(std::string_view bytes) {
  if (!open_printer()) return rterr::kAccessDenied;
  if (printer_pid_ < 0) return write_whole(printer_fd_, bytes) == 0 ? 0 : rterr::kDiskWrite;
  // A command that has ended must fail the write, not kill the program.
  SigpipeHeld held;
  uint16_t error = 0;
  size_t done = 0;
  while (done < bytes.size() && error == 0) {
    ssize_t n = ::write(printer_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd room{printer_fd_, POLLOUT, 0};
      auto has_room = [&room] { return ::poll(&room, 1, 0) > 0; };
      if (!wait_for_printer(PrinterEnd::serving_keys, has_room)) error = rterr::kDeviceWriteFault;
    } else if (n == 0 || errno != EINTR) {
      error = rterr::kDiskWrite;
    }
  }
  return error;
}

bool Dos::wait_for_printer(PrinterEnd how, const std::function<bool()>& ready) {
  const bool serving = how == PrinterEnd::serving_keys;
  // While the keyboard is served, Ctrl-Break comes here rather than to the
  // program: it breaks off the printout, which the program then reports.
  const FarPtr program_break = machine_.vectors().get(vec::kCtrlBreak);
  if (serving) {
    if (printer_break_handler_.is_nil())
      printer_break_handler_ = machine_.vectors().register_bios(
          "DOS printer wait break", [this](Registers&) { printer_broken_off_ = true; });
    printer_broken_off_ = false;
    machine_.vectors().set(vec::kCtrlBreak, printer_break_handler_);
  }
  auto put_back_break = [&] {
    if (serving && machine_.vectors().get(vec::kCtrlBreak) == printer_break_handler_)
      machine_.vectors().set(vec::kCtrlBreak, program_break);
  };
  const HostClock::time_point start = HostClock::now();
  bool done = false;
  try {
    for (;;) {
      if (ready()) {
        done = true;
        break;
      }
      const HostClock::duration waited = HostClock::now() - start;
      if (!serving && waited > kLongestUnservedWait) break;
      if (serving) {
        machine_.poll();
        if (printer_broken_off_) break;
        // Then the keyboard is looked at as by a program waiting for a key: a
        // person's keys come in, and so does a key script's next step. Where time
        // is virtual, nobody but the script types: its end ends the run, as it
        // does for a program waiting for a key.
        if (waited > kQuietWait) machine_.wait_for_input(machine_.clock().is_virtual());
        if (printer_broken_off_) break;
      }
      ::poll(nullptr, 0, 10);
    }
  } catch (...) {
    put_back_break();
    throw;
  }
  put_back_break();
  if (serving && printer_broken_off_) {
    // The BIOS left the word 0000 of Ctrl-Break in the buffer; it was this
    // wait's, not the program's.
    Registers r;
    r.set_ah(0x01);
    machine_.vectors().invoke(vec::kKeyboardService, r);
    if (!r.flag(Registers::kZero) && r.ax == 0) {
      r.set_ah(0x00);
      machine_.vectors().invoke(vec::kKeyboardService, r);
    }
  }
  return done;
}

void Dos::stop_printer_command() {
  if (printer_pid_ < 0) return;
  // SIGCONT too: a stopped command would keep SIGTERM pending for ever.
  ::kill(-printer_pid_, SIGTERM);
  ::kill(-printer_pid_, SIGCONT);
  const HostClock::time_point start = HostClock::now();
  while (::waitpid(printer_pid_, nullptr, WNOHANG) == 0) {
    if (HostClock::now() - start > kStopWait) {
      ::kill(-printer_pid_, SIGKILL);
      ::waitpid(printer_pid_, nullptr, 0);
      break;
    }
    ::poll(nullptr, 0, 10);
  }
  printer_pid_ = -1;
}

uint16_t Dos::close_printer(PrinterEnd how) {
  printer_file_.owner = nullptr;
  printer_file_.mode = FileMode::closed;
  uint16_t error = 0;
  if (printer_pid_ >= 0) {
    // The command's input ends and it runs to its end; one that fails, or that
    // the person broke off, has not printed: that is the printer's fault.
    ::close(printer_fd_);
    printer_fd_ = -1;
    int status = 0;
    auto ended = [this, &status] { return ::waitpid(printer_pid_, &status, WNOHANG) == printer_pid_; };
    bool finished = false;
    try {
      finished = wait_for_printer(how, ended);
    } catch (...) {
      stop_printer_command();
      throw;
    }
    if (finished) {
      printer_pid_ = -1;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) error = rterr::kDeviceWriteFault;
    } else {
      stop_printer_command();
      error = rterr::kDeviceWriteFault;
    }
  } else if (printer_fd_ >= 0) {
    if (::close(printer_fd_) != 0 && errno != EINTR) error = rterr::kDiskWrite;
  }
  printer_fd_ = -1;
  return error;
}

}  // namespace pc
