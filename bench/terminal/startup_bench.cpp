// Time from exec to the last byte of a program's first frame on a
// pseudo-terminal, for the display programs on the terminal front-end, each
// against frame_peer.c writing the very bytes that program writes before it
// waits for a key (caught in a first run of the program), in one write, from a
// C program in raw mode. The benchmark plays the terminal and answers the
// primary device attributes question as xterm does, at once.
//
// The clock starts in the child, just before execv (its time is kept in memory
// the two processes share), and stops when the last of those bytes has been
// read; the time on the processor from the exec until then comes from /proc. Program and
// peer take turns one by one, the program first in every other pair; each pair
// gives a ratio, and the median with its range is printed, for the time and
// for the processor's. The processor's time holds when the machine is loaded,
// where both wait for a processor and the ratio of the times tends to 1; the
// load average is printed at the start and the end. For squaredemo, which a
// key ends, the time from the key to the end of the process is measured too.
//
//   terminal_startup_bench <bin dir> [pairs] [program ...]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/terminal/stock_program.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::string_view kDeviceAttributesQuestion = "\x1b[c";
constexpr std::string_view kDeviceAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

struct Program {
  std::string name;
  std::vector<std::string> argv;
  std::string dir;
  std::vector<std::string> env;
  bool ends_on_key = false;
};

struct Run {
  double frame_ms = -1;  // exec to the last byte of the first frame
  double cpu_ms = -1;    // the process's time on the processor until then
  double exit_ms = -1;   // the key to the end of the process
  std::string bytes;     // what came
};

double load_average() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

double cpu_ms_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long ns = 0;
  return in >> ns ? static_cast<double>(ns) / 1e6 : -1;
}

// Runs `argv` on a fresh 80x25 pseudo-terminal until `frame_bytes` have come
// (or, with 0, until it has been quiet for 400 ms), answering its questions.
Run run_once(const Program& p, const std::vector<std::string>& argv, size_t frame_bytes) {
  // The child notes the time of its exec, and its time on the processor so
  // far (the fork's share), where the parent can read them.
  struct AtExec {
    Clock::time_point when;
    double cpu_ms;
  };
  void* shared = ::mmap(nullptr, sizeof(AtExec), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return {};
  auto* at_exec = static_cast<AtExec*>(shared);
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return {};
  if (pid == 0) {
    if (!p.dir.empty() && ::chdir(p.dir.c_str()) != 0) _exit(126);
    ::unsetenv("PC_FRONTEND");
    ::unsetenv("PC_KEYS");
    ::unsetenv("COLORTERM");
    ::setenv("TERM", "xterm", 1);
    for (const std::string& e : p.env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    at_exec->cpu_ms = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
    at_exec->when = Clock::now();
    ::execv(args[0], args.data());
    _exit(127);
  }
  Run run;
  std::string tail;  // for a question split between reads
  auto read_some = [&](int timeout_ms) {
    pollfd pfd{master, POLLIN, 0};
    if (::poll(&pfd, 1, timeout_ms) <= 0) return false;
    char buf[16384];
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return false;
    std::string got(buf, static_cast<size_t>(n));
    std::string scan = tail + got;
    for (size_t at = scan.find(kDeviceAttributesQuestion); at != std::string::npos;
         at = scan.find(kDeviceAttributesQuestion, at + 1)) {
      if (at + kDeviceAttributesQuestion.size() > tail.size())
        (void)!::write(master, kDeviceAttributes.data(), kDeviceAttributes.size());
    }
    tail = scan.substr(scan.size() > 2 ? scan.size() - 2 : 0);
    run.bytes += got;
    return true;
  };
  auto deadline = Clock::now() + std::chrono::seconds(10);
  if (frame_bytes == 0) {
    // Until the first bytes, then until nothing more comes for 400 ms.
    while (Clock::now() < deadline) {
      bool got = read_some(run.bytes.empty() ? 100 : 400);
      if (!got && !run.bytes.empty()) break;
    }
  } else {
    while (run.bytes.size() < frame_bytes && Clock::now() < deadline) read_some(100);
    if (run.bytes.size() >= frame_bytes) {
      run.frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - at_exec->when).count();
      run.cpu_ms = cpu_ms_of(pid) - at_exec->cpu_ms;
    }
  }
  int status = 0;
  bool ended = false;
  if (p.ends_on_key && run.frame_ms >= 0) {
    auto key_at = Clock::now();
    (void)!::write(master, "x", 1);
    auto end_by = key_at + std::chrono::seconds(5);
    while (Clock::now() < end_by) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        run.exit_ms = std::chrono::duration<double, std::milli>(Clock::now() - key_at).count();
        break;
      }
      read_some(0);
    }
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ::close(master);
  ::munmap(shared, sizeof(AtExec));
  return run;
}

struct Spread {
  double median = 0, low = 0, high = 0;
};
Spread spread(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <bin dir> [pairs] [program ...]\n", argv[0]);
    return 2;
  }
  const std::string bin = std::filesystem::absolute(argv[1]).string();
  const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 31;
  std::vector<std::string> only;
  for (int i = 3; i < argc; ++i) only.emplace_back(argv[i]);
  const std::string peer = bin + "/terminal_frame_peer";

  std::vector<Program> programs = {
      {"squaredemo", {bin + "/squaredemo"}, "", {}, true}, {"tessella", {bin + "/tessella"}, "", {}, false},
      {"assayfit", {bin + "/assayfit"}, "", {}, false},    {"morekeys", {bin + "/morekeys"}, "", {}, false},
      {"shiftkeys", {bin + "/shiftkeys"}, "", {}, false},  {"noreboot", {bin + "/noreboot"}, "", {}, false},
  };
  std::string error;
  std::unique_ptr<bench::StockProgram> stock = std::make_unique<bench::StockProgram>(error);
  if (error.empty()) {
    programs.push_back({"getfield", {stock->program()}, stock->dir(), stock->environment(), false});
  } else {
    std::fprintf(stderr, "the stock example's getfield is left out: %s\n", error.c_str());
  }
  if (!only.empty()) {
    std::erase_if(programs, [&](const Program& p) {
      return std::find(only.begin(), only.end(), p.name) == only.end();
    });
  }

  std::printf("load average %.1f at the start; %d pairs a program\n", load_average(), pairs);
  std::printf("%-11s %7s %7s %17s %7s %7s %17s\n", "", "ours", "C peer", "ours / peer", "CPU", "C CPU",
              "CPU ours / peer");
  bool all = true;
  for (const Program& p : programs) {
    // The bytes the program writes before it waits for a key, twice: a first
    // frame that depends on timing would show here.
    Run first = run_once(p, p.argv, 0);
    Run second = run_once(p, p.argv, 0);
    if (first.bytes.empty() || first.bytes.size() != second.bytes.size()) {
      std::printf("%-11s its first frame is not the same from run to run (%zu and %zu bytes)\n",
                  p.name.c_str(), first.bytes.size(), second.bytes.size());
      all = false;
      continue;
    }
    if (first.bytes.find('\0') != std::string::npos) {
      std::printf("%-11s its first frame holds a NUL byte, which the peer cannot take\n", p.name.c_str());
      all = false;
      continue;
    }
    Program peer_program{p.name + " peer", {peer, first.bytes}, p.dir, {}, p.ends_on_key};
    std::vector<double> ours, theirs, ratio, cpu, their_cpu, cpu_ratio, exits, their_exits;
    for (int i = 0; i < pairs; ++i) {
      Run a, b;
      if (i % 2 == 0) {
        a = run_once(p, p.argv, first.bytes.size());
        b = run_once(peer_program, peer_program.argv, first.bytes.size());
      } else {
        b = run_once(peer_program, peer_program.argv, first.bytes.size());
        a = run_once(p, p.argv, first.bytes.size());
      }
      if (a.frame_ms < 0 || b.frame_ms < 0) continue;
      ours.push_back(a.frame_ms);
      theirs.push_back(b.frame_ms);
      ratio.push_back(a.frame_ms / b.frame_ms);
      if (a.cpu_ms > 0 && b.cpu_ms > 0) {
        cpu.push_back(a.cpu_ms);
        their_cpu.push_back(b.cpu_ms);
        cpu_ratio.push_back(a.cpu_ms / b.cpu_ms);
      }
      if (a.exit_ms >= 0 && b.exit_ms >= 0) {
        exits.push_back(a.exit_ms);
        their_exits.push_back(b.exit_ms);
      }
    }
    if (ratio.empty()) {
      std::printf("%-11s no frame came\n", p.name.c_str());
      all = false;
      continue;
    }
    Spread o = spread(ours), t = spread(theirs), r = spread(ratio);
    Spread c = spread(cpu), tc = spread(their_cpu), cr = spread(cpu_ratio);
    std::printf("%-11s %5.2fms %5.2fms %5.2f (%.2f-%.2f) %5.2fms %5.2fms %5.2f (%.2f-%.2f)   %zu bytes\n",
                p.name.c_str(), o.median, t.median, r.median, r.low, r.high, c.median, tc.median, cr.median,
                cr.low, cr.high, first.bytes.size());
    if (!exits.empty()) {
      Spread e = spread(exits), te = spread(their_exits);
      std::printf("%-11s key to the end of the process: %.2f ms (%.2f-%.2f), C peer %.2f ms (%.2f-%.2f)\n",
                  "", e.median, e.low, e.high, te.median, te.low, te.high);
    }
    std::fflush(stdout);
  }
  std::printf("goal: every program within 1.3 times the C peer; load average %.1f at the end\n",
              load_average());
  return all ? 0 : 1;
}
