// Key to process end on a pseudo-terminal that has answered every question:
// squaredemo on the terminal front-end against exit_peer.c, a C program that
// asks the same DA1, writes the same first frame and ends on a key. The
// benchmark plays the terminal: it answers DA1, waits for the prompt and a
// quiet moment, sends a key and times until the program has closed the
// terminal and ended. The two take turns run by run; prints the medians, the
// median of the pairs' differences with its range, and their ratio.
//
//   terminal_exit_bench <squaredemo> <exit_peer> [runs]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testing/pty_program.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kPrompt = "Press any key to continue.";
constexpr const char* kDa1Answer = "\x1b[?62;22c";

// Reads what comes within timeout_ms into `seen`; false once the other side is closed.
bool read_some(int master, std::string& seen, int timeout_ms) {
  pollfd p{master, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return true;
  char buf[8192];
  ssize_t n = read(master, buf, sizeof buf);
  if (n <= 0) return false;
  seen.append(buf, static_cast<size_t>(n));
  return true;
}

// Microseconds from the key to the program's end; -1 when a step fails.
double one_run(const char* program) {
  int master = -1;
  pid_t pid = pc::testing::fork_on_pty(master);
  if (pid < 0) return -1;
  if (pid == 0) {
    unsetenv("PC_FRONTEND");
    unsetenv("PC_KEYS");
    setenv("TERM", "xterm", 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  bool answered = false;
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline && seen.find(kPrompt) == std::string::npos) {
    if (!read_some(master, seen, 50)) break;
    if (!answered && seen.find("\x1b[c") != std::string::npos) {
      (void)!write(master, kDa1Answer, std::char_traits<char>::length(kDa1Answer));
      answered = true;
    }
  }
  // Let the answer be read and the modes it brings be sent before the key.
  auto settle = Clock::now() + std::chrono::milliseconds(30);
  while (Clock::now() < settle) read_some(master, seen, 5);
  double us = -1;
  if (answered && seen.find(kPrompt) != std::string::npos) {
    auto start = Clock::now();
    (void)!write(master, "x", 1);
    // The terminal's other side closes when the program has ended.
    while (Clock::now() < start + std::chrono::seconds(2) && read_some(master, seen, 100)) {
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
      us = static_cast<double>(
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    pid = -1;
  }
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(master);
  return us;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double at(std::vector<double> v, double share) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[static_cast<size_t>(share * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <squaredemo> <exit_peer> [runs]\n", argv[0]);
    return 2;
  }
  int runs = argc > 3 ? std::atoi(argv[3]) : 41;
  std::vector<double> ours, peer, difference, ratio;
  for (int i = 0; i < runs; ++i) {
    // The two take turns going first, so that a change of load lands on both.
    bool ours_first = i % 2 == 0;
    double a = one_run(argv[ours_first ? 1 : 2]);
    double b = one_run(argv[ours_first ? 2 : 1]);
    double program = ours_first ? a : b;
    double bare = ours_first ? b : a;
    if (program < 0 || bare < 0) {
      std::fprintf(stderr, "run %d failed\n", i);
      return 1;
    }
    ours.push_back(program);
    peer.push_back(bare);
    difference.push_back(program - bare);
    ratio.push_back(program / bare);
  }
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) < 1) load[0] = -1;
  std::printf("key to process end, %d pairs (load average %.2f)\n", runs, load[0]);
  std::printf("  squaredemo  median %.3f ms\n", median(ours) / 1000);
  std::printf("  C peer      median %.3f ms\n", median(peer) / 1000);
  std::printf("  difference  median %.3f ms (middle half %.3f to %.3f, range %.3f to %.3f)\n",
              median(difference) / 1000, at(difference, 0.25) / 1000, at(difference, 0.75) / 1000,
              at(difference, 0) / 1000, at(difference, 1) / 1000);
  std::printf("  ratio       median %.2f (middle half %.2f to %.2f)\n", median(ratio), at(ratio, 0.25),
              at(ratio, 0.75));
  return 0;
}
