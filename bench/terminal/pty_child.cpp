/*
 * Forks a program onto an 80x25 pseudo-terminal and holds the master end, through which keys go in
 * and output comes back. read_until, drain and next_output take from that one stream, so bytes
 * read by one are gone for the others; only read_until gathers them in seen_.
 */
#include "bench/terminal/pty_child.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/testing/pty_program.h"

namespace bench {

using Clock = std::chrono::steady_clock;

PtyChild::PtyChild(const std::vector<std::string>& argv, const std::string& dir,
                   const std::vector<std::string>& env) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    unsetenv("PC_FRONTEND");
    unsetenv("PC_KEYS");
    unsetenv("COLORTERM");
    setenv("TERM", "xterm", 1);
    // putenv keeps the pointer, not a copy; the strings last long enough because this process goes
    // straight on to execv or _exit.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
}

PtyChild::~PtyChild() {
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  close(master_);
}

bool PtyChild::read_until(std::string_view text, std::chrono::milliseconds limit) {
  if (!pc::testing::read_pty_until(master_, seen_, text, limit)) return false;
  // Whatever was read past the text goes too; after a failure seen_ is kept, so the caller can
  // report it.
  seen_.clear();
  return true;
}

void PtyChild::drain(std::chrono::microseconds span) {
  auto deadline = Clock::now() + span;
  for (;;) {
    // Rounded down to whole milliseconds: a span of 900 us gives 0 and returns without reading.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buf[8192];
    if (read(master_, buf, sizeof buf) <= 0) return;
  }
}

void PtyChild::type(std::string_view bytes) {
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("the terminal took no key");
}

std::string PtyChild::next_output(std::chrono::milliseconds limit, Clock::time_point& when) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(limit.count())) <= 0) return {};
  // Taken before the read, so copying the bytes out adds nothing to the measured time.
  when = Clock::now();
  char buf[8192];
  ssize_t n = read(master_, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace bench
