/*
 * Starts a program on a new pseudo-terminal and lets the test exchange bytes with it under
 * deadlines. Output passes through read_some() into seen_, which read_until() searches; type() and
 * wait() also read, so a full terminal buffer does not stall the program. The master is
 * non-blocking, and poll does the waiting. status_ stays negative until wait() has reaped the
 * child, and the destructor relies on that.
 */
#include "platform/testing/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace pc::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever".
int ms_left(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

pid_t fork_on_pty(int& master, int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  return forkpty(&master, nullptr, nullptr, &ws);
}

PtyProgram::PtyProgram(const std::string& program, const Options& options) {
  // Everything the child needs is made before the fork: after it, only
  // async-signal-safe calls.
  std::map<std::string, std::string> env = {
      {"PATH", "/usr/bin:/bin"}, {"HOME", "/tmp"}, {"LANG", "C.UTF-8"}, {"TERM", "xterm"}};
  for (const auto& [name, value] : options.env) env[name] = value;
  std::vector<std::string> env_strings;
  for (const auto& [name, value] : env)
    if (!value.empty()) env_strings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_strings = {program};
  arg_strings.insert(arg_strings.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_ = fork_on_pty(master_, options.cols, options.rows);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    auto redirect = [](const std::string& file, int fd) {
      if (file.empty()) return true;
      int f = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      return f >= 0 && dup2(f, fd) >= 0;
    };
    // Redirected after forkpty, which has just put the terminal on 0, 1 and 2, and before chdir,
    // so relative names count from the test's directory.
    if (!redirect(options.stdout_file, 1) || !redirect(options.stderr_file, 2)) _exit(126);
    if (!options.working_dir.empty() && chdir(options.working_dir.c_str()) != 0) _exit(126);
    // The program gets the three standard descriptors only, as from a shell,
    // whatever the test runner left open.
    close_range(3, ~0U, 0);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // read_some() reads until EAGAIN and type() may offer more than fits; on a blocking master
  // either could hang.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  // Once wait() has reaped the child its pid may be reused, so only an unreaped one is killed.
  if (status_ < 0 && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyProgram::read_some(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  // A timeout or an interrupted poll says nothing about the terminal being closed, so it counts as
  // still open.
  if (poll(&p, 1, timeout_ms) <= 0) return true;
  char buf[8192];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      seen_.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN: all read; EIO or 0: the program's side is closed.
    return n < 0 && errno == EAGAIN;
  }
}

bool PtyProgram::read_until(std::string_view text, std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  for (;;) {
    // The search covers everything seen since the start, so text that came before this call
    // matches at once.
    if (seen_.find(text) != std::string::npos) return true;
    if (Clock::now() >= deadline) return false;
    // The last read may bring the text and the close together, hence one more search.
    if (!read_some(std::min(50, ms_left(deadline)))) return seen_.find(text) != std::string::npos;
  }
}

void PtyProgram::type(std::string_view bytes) {
  while (!bytes.empty()) {
    pollfd p{master_, POLLIN | POLLOUT, 0};
    if (poll(&p, 1, 1000) < 0 && errno != EINTR) return;
    if (p.revents & POLLIN) read_some(0);
    if (p.revents & POLLOUT) {
      ssize_t n = write(master_, bytes.data(), bytes.size());
      // A write may take only part of the bytes; the rest waits for the next round, after pending
      // output is read.
      if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;  // the program is gone
    }
    if (p.revents & (POLLHUP | POLLERR)) return;
  }
}

int PtyProgram::wait(std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  while (status_ < 0) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // A program killed by SIGKILL (9) gives 128 + 9 = 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (Clock::now() >= deadline) return -1;
    // A closed terminal has nothing more to read; then only the exit is awaited.
    if (!read_some(std::min(20, ms_left(deadline)))) usleep(2000);
  }
  // Picks up output written between the last read and the exit.
  read_some(0);
  return status_;
}

void PtyProgram::resize(int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  // Setting a changed size makes the kernel send SIGWINCH to the terminal's foreground process
  // group.
  ioctl(master_, TIOCSWINSZ, &ws);
}

// Unlike read_some(), this does a single read after each successful poll, so it also works on a
// blocking descriptor, as fork_on_pty() leaves it. Text already in `seen` returns true without
// reading.
bool read_pty_until(int fd, std::string& seen, std::string_view text, std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  while (seen.find(text) == std::string::npos) {
    if (Clock::now() > deadline) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace pc::testing
