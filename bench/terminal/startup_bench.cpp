// Time from exec to the first complete frame on a pseudo-terminal, for the
// terminal front-end (squaredemo) against a bare C program writing the same
// frame. The two take turns run by run; prints the median and the spread of
// each and of the ratio of the pairs.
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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void print_times(const char* name, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-12s median %8.2f ms   min %8.2f ms   max %8.2f ms   (%zu runs)\n", name,
              median(times) / 1000.0, times.front() / 1000.0, times.back() / 1000.0, times.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <squaredemo> <bare_frame> [runs]\n", argv[0]);
    return 2;
  }
  int runs = argc > 3 ? std::atoi(argv[3]) : 101;
  // The two take turns, the front-end first in odd runs, so that a change in
  // the machine's load falls on both; each pair gives a ratio.
  std::vector<double> ours, bare, ratios;
  for (int i = 0; i < runs; ++i) {
    double a = 0;
    double b = 0;
    if (i % 2 == 0) {
      a = one_run(argv[1]);
      b = one_run(argv[2]);
    } else {
      b = one_run(argv[2]);
      a = one_run(argv[1]);
    }
    if (a < 0 || b <= 0) {
      std::printf("run %d: no frame seen\n", i + 1);
      continue;
    }
    ours.push_back(a);
    bare.push_back(b);
    ratios.push_back(a / b);
  }
  if (ratios.empty()) return 1;
  print_times("front-end", ours);
  print_times("bare C", bare);
  std::sort(ratios.begin(), ratios.end());
  std::printf("front-end / bare C: median %.2f (runs %.2f to %.2f; middle half %.2f to %.2f)\n",
              median(ratios), ratios.front(), ratios.back(), ratios[ratios.size() / 4],
              ratios[ratios.size() * 3 / 4]);
  // On a loaded machine both wait for a processor, which brings the ratio of
  // the medians towards 1; the fastest runs are the nearest to the real costs.
  double fastest_ours = *std::min_element(ours.begin(), ours.end());
  double fastest_bare = *std::min_element(bare.begin(), bare.end());
  std::printf("fastest runs: front-end / bare C %.2f\n", fastest_ours / fastest_bare);
  return 0;
}
