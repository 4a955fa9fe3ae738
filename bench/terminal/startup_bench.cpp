// Time from exec to the first complete frame on a pseudo-terminal, for the
// terminal front-end (squaredemo) against a bare C program writing the same
// frame. Prints the median and the spread of N runs of each.
//
//   terminal_startup_bench <squaredemo> <bare_frame> [runs]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kMarker = "Press any key to continue.";

// Microseconds until the marker has arrived; -1 if it never does.
double one_run(const char* program) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  auto start = Clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return -1;
  if (pid == 0) {
    unsetenv("PC_FRONTEND");
    unsetenv("PC_KEYS");
    setenv("TERM", "xterm", 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  double us = -1;
  auto deadline = start + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[8192];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
    if (seen.find(kMarker) != std::string::npos) {
      us = static_cast<double>(
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
      break;
    }
  }
  // End it with a key, as a person would; keep reading so it can finish writing.
  (void)!write(master, "x", 1);
  auto end_by = Clock::now() + std::chrono::seconds(2);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > end_by) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 10) > 0) {
      char buf[4096];
      if (read(master, buf, sizeof buf) <= 0) continue;
    }
  }
  close(master);
  return us;
}

void report(const char* name, const char* program, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    double us = one_run(program);
    if (us >= 0) times.push_back(us);
  }
  if (times.empty()) {
    std::printf("%-12s no frame seen\n", name);
    return;
  }
  std::sort(times.begin(), times.end());
  std::printf("%-12s median %8.2f ms   min %8.2f ms   max %8.2f ms   (%zu runs)\n", name,
              times[times.size() / 2] / 1000.0, times.front() / 1000.0, times.back() / 1000.0, times.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <squaredemo> <bare_frame> [runs]\n", argv[0]);
    return 2;
  }
  int runs = argc > 3 ? std::atoi(argv[3]) : 21;
  report("front-end", argv[1], runs);
  report("bare C", argv[2], runs);
  return 0;
}
