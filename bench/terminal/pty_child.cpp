/*
 * Forks a child onto a new pseudo-terminal and serves as its terminal from the master side. Output
 * is read through read_some, which also answers the device attributes question, so the child gets
 * its answer only while a caller is reading. Only read_until gathers text in seen_; drain,
 * next_output and wait_for_end leave it alone, so text they consume cannot be matched later.
 */
#include "bench/terminal/pty_child.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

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
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
}

PtyChild::~PtyChild() {
  if (!reaped_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  close(master_);
}

std::string PtyChild::read_some(int timeout_ms, bool& ended) {
  ended = false;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return {};
  char buf[8192];
  ssize_t n = read(master_, buf, sizeof buf);
  // On Linux a master whose other side is closed fails with EIO instead of returning 0, so both
  // count as the end.
  if (n <= 0) {
    ended = true;
    return {};
  }
  std::string got(buf, static_cast<size_t>(n));
  // With "\x1b[" left from the last read and "c" arriving now, the match is at 0 and 0 + 3 > 2, so
  // it is answered. The tail is at most two bytes, too short to hold a whole question and have it
  // answered twice.
  std::string scan = tail_ + got;
  for (size_t at = scan.find("\x1b[c"); at != std::string::npos; at = scan.find("\x1b[c", at + 1))
    if (at + 3 > tail_.size()) type(kDeviceAttributes);
  tail_ = scan.substr(scan.size() > 2 ? scan.size() - 2 : 0);
  return got;
}

bool PtyChild::read_until(std::string_view text, std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  while (seen_.find(text) == std::string::npos) {
    if (Clock::now() > deadline) return false;
    bool ended = false;
    seen_ += read_some(50, ended);
    if (ended) return false;
  }
  // Also drops whatever followed the text in the same read.
  seen_.clear();
  return true;
}

void PtyChild::drain(std::chrono::microseconds span) {
  auto deadline = Clock::now() + span;
  for (;;) {
    // Rounds down to whole milliseconds, so a drain may stop just under one early.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    bool ended = false;
    read_some(static_cast<int>(left), ended);
    if (ended) return;
  }
}

void PtyChild::type(std::string_view bytes) {
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("the terminal took no key");
}

std::string PtyChild::next_output(std::chrono::milliseconds limit, Clock::time_point& when) {
  bool ended = false;
  std::string got = read_some(static_cast<int>(limit.count()), ended);
  if (!got.empty()) when = Clock::now();
  return got;
}

bool PtyChild::wait_for_end(std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Keeps the destructor from signalling a pid the system may have reused.
      reaped_ = true;
      return true;
    }
    bool ended = false;
    // Keeps emptying the terminal, since a program blocked on a full buffer could not end.
    read_some(10, ended);
  }
  return false;
}

}  // namespace bench
