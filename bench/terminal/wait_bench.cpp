// What a person feels of a program waiting for them in a terminal, against the
// least a program can do (echo_peer.c: raw mode, blocked in read, each letter
// drawn and each Backspace erased as the programs do), every program on a
// pseudo-terminal of its own that answers the terminal's first question as
// xterm does:
//
// - key to frame: a key byte written, the time until the frame that shows it
//   arrives, over a few hundred keys 30 to 90 ms apart (so they fall at random
//   phases of the timer and the frame cap), for tessella's work screen (a
//   blocking key read) and the stock example's getfield (a key-test loop: a
//   unit written by the generator, compiled with fpc); each key is a letter or
//   a Backspace, in turn, so what is typed stays in place. The three run side
//   by side and take each key in a random order, key by key, so that a change
//   of the machine's load falls on all of them; each round starts them afresh.
// - waiting: time on the CPU and wake-ups a second, from /proc, over a few
//   seconds of a program waiting for a key: the same two, shiftkeys and
//   squaredemo, the peer, and a C program that wakes at each timer tick and
//   does nothing (tick_peer.c), the least a key-test loop can cost when it
//   must look at every tick the program might count; and screenfill during its
//   pause of a second and a half. These take turns, in an order that rotates
//   from round to round.
//
// Medians, the 90th percentile and the ratio to the peer with its range over
// the rounds; and, since a round's median of some sixty keys a fraction of a
// millisecond long swings with the machine's load, the ratio key by key to the
// peer's time for the same key (typed beside it) with its middle half.
//
//   terminal_wait_bench <bin dir> [keys] [rounds] [seconds waiting]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/terminal/proc_usage.h"
#include "bench/terminal/pty_child.h"
#include "bench/terminal/stock_program.h"
#include "bench/terminal/typed_program.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using Program = bench::TypedProgram;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Started and brought to the screen where it waits for a key; false if it never got there.
bool start(const Program& p, std::unique_ptr<bench::PtyChild>& child) {
  child = bench::start_typed(p, {}, milliseconds(10'000), milliseconds(500));
  return child != nullptr;
}

// Key-to-frame times in milliseconds of `keys` keys, each typed into every
// program in a random order; a key that brings no output within a second
// counts as a second. Empty for a program that never got ready.
std::vector<std::vector<double>> key_to_frame(const std::vector<const Program*>& programs, int keys,
                                              std::mt19937& random) {
  std::vector<std::unique_ptr<bench::PtyChild>> children(programs.size());
  std::vector<std::vector<double>> ms(programs.size());
  for (size_t i = 0; i < programs.size(); ++i)
    if (!start(*programs[i], children[i])) return ms;
  std::uniform_int_distribution<int> gap_us(30'000, 90'000);
  std::vector<size_t> order(programs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (int k = 0; k < keys; ++k) {
    std::shuffle(order.begin(), order.end(), random);
    for (size_t i : order) {
      bench::PtyChild& child = *children[i];
      child.drain(std::chrono::microseconds(gap_us(random)));
      child.type(k % 2 == 0 ? programs[i]->letter : std::string("\x7f"));
      auto sent = Clock::now();
      Clock::time_point arrived;
      std::string out = child.next_output(milliseconds(1000), arrived);
      if (out.empty()) arrived = sent + milliseconds(1000);
      ms[i].push_back(std::chrono::duration<double, std::milli>(arrived - sent).count());
    }
  }
  return ms;
}

struct Waiting {
  double cpu_percent = 0;
  double wakeups_per_s = 0;
};

Waiting waiting(const Program& p, double seconds) {
  std::unique_ptr<bench::PtyChild> child;
  if (!start(p, child)) return {};
  if (p.most_seconds > 0) {
    // start() has waited 0.3 s of it already; a margin at the end.
    seconds = std::min(seconds, p.most_seconds - 0.5);
  } else {
    child->drain(milliseconds(500));
  }
  bench::ProcUsage a = bench::proc_usage(child->pid());
  auto t0 = Clock::now();
  child->drain(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(seconds)));
  bench::ProcUsage b = bench::proc_usage(child->pid());
  double s = std::chrono::duration<double>(Clock::now() - t0).count();
  return {100.0 * static_cast<double>(b.cpu_ns - a.cpu_ns) / 1e9 / s,
          static_cast<double>(b.wakeups - a.wakeups) / s};
}

void print_ratio(const char* what, const std::vector<double>& ratios) {
  if (ratios.empty()) return;
  std::printf("%s %.2f (%.2f to %.2f)\n", what, median(ratios),
              *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <bin dir> [keys] [rounds] [seconds waiting]\n", argv[0]);
    return 2;
  }
  // Absolute: the programs run in the stock example's folder.
  const std::string bin = std::filesystem::absolute(argv[1]).string();
  const int keys = argc > 2 ? std::atoi(argv[2]) : 300;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  const double seconds = argc > 4 ? std::atof(argv[4]) : 3.0;

  std::string error;
  bench::StockProgram stock(error);
  if (!error.empty()) {
    std::fprintf(stderr, "the stock example cannot be built: %s\n", error.c_str());
    return 1;
  }
  const Program peer{"C echo", {bin + "/terminal_echo_peer"}, "", {}, "ready", "", "x", "", 0};
  const Program tick_peer{"C at ticks", {bin + "/terminal_tick_peer"}, "", {}, "ready", "", "", "", 0};
  const Program tessella{
      "tessella", {bin + "/tessella"}, stock.dir(), {}, "Press any key to start", "\x1b", "x", "", 0};
  const Program getfield{
      "getfield", {stock.program()}, stock.dir(), stock.environment(), "Unit price", "", "1", "", 0};
  const Program shiftkeys{
      "shiftkeys", {bin + "/shiftkeys"}, "", {}, "Hit <Ctrl><Break> to quit.", "", "", "", 0};
  const Program squaredemo{"squaredemo", {bin + "/squaredemo"}, "", {}, "Press any key", "", "", "", 0};
  const Program screenfill{"screenfill", {bin + "/screenfill"}, "", {}, "**********", "", "", "", 1.5};

  std::mt19937 random(14);
  std::printf("key byte to changed frame, %d keys in %d rounds\n", keys, rounds);
  {
    const std::vector<const Program*> programs{&peer, &tessella, &getfield};
    std::vector<std::vector<double>> all(programs.size());
    std::vector<std::vector<double>> ratios(programs.size());
    // Key by key: each key's time over the peer's for the same key, typed
    // beside it.
    std::vector<std::vector<double>> paired(programs.size());
    for (int r = 0; r < rounds; ++r) {
      std::vector<std::vector<double>> ms = key_to_frame(programs, std::max(2, keys / rounds), random);
      for (size_t i = 0; i < programs.size(); ++i) all[i].insert(all[i].end(), ms[i].begin(), ms[i].end());
      for (size_t i = 1; i < programs.size(); ++i) {
        if (ms[i].empty() || ms[0].empty()) continue;
        ratios[i].push_back(median(ms[i]) / median(ms[0]));
        for (size_t k = 0; k < std::min(ms[i].size(), ms[0].size()); ++k)
          paired[i].push_back(ms[i][k] / ms[0][k]);
      }
    }
    for (size_t i = 0; i < programs.size(); ++i) {
      std::printf("  %-10s median %6.3f ms  p90 %6.3f ms  slowest %7.3f ms  (%zu keys)\n",
                  programs[i]->name.c_str(), median(all[i]), percentile(all[i], 0.9),
                  all[i].empty() ? 0.0 : *std::max_element(all[i].begin(), all[i].end()), all[i].size());
      if (i > 0) {
        std::printf("    median %.2f times the peer's", median(all[i]) / median(all[0]));
        print_ratio("; round by round", ratios[i]);
        if (!paired[i].empty())
          std::printf("    key by key against the peer's same key: median %.2f, middle half %.2f to %.2f\n",
                      median(paired[i]), percentile(paired[i], 0.25), percentile(paired[i], 0.75));
      }
    }
    std::printf("  goal: within 1.5 times the peer\n");
  }

  std::printf("\nwaiting for a key, %.1f s a round, %d rounds (%% of a core, wake-ups a second)\n", seconds,
              rounds);
  {
    const std::vector<const Program*> programs{&peer,      &tick_peer,  &tessella,  &getfield,
                                               &shiftkeys, &squaredemo, &screenfill};
    std::vector<std::vector<double>> cpu(programs.size());
    std::vector<std::vector<double>> wakeups(programs.size());
    for (int r = 0; r < rounds; ++r) {
      for (size_t k = 0; k < programs.size(); ++k) {
        size_t i = (k + static_cast<size_t>(r)) % programs.size();
        Waiting w = waiting(*programs[i], seconds);
        cpu[i].push_back(w.cpu_percent);
        wakeups[i].push_back(w.wakeups_per_s);
      }
    }
    for (size_t i = 0; i < programs.size(); ++i) {
      std::printf("  %-10s CPU %6.3f %% (rounds %.3f to %.3f)  wake-ups %6.1f/s (rounds %.1f to %.1f)\n",
                  programs[i]->name.c_str(), median(cpu[i]), *std::min_element(cpu[i].begin(), cpu[i].end()),
                  *std::max_element(cpu[i].begin(), cpu[i].end()), median(wakeups[i]),
                  *std::min_element(wakeups[i].begin(), wakeups[i].end()),
                  *std::max_element(wakeups[i].begin(), wakeups[i].end()));
    }
    std::printf("  goal: under 0.3 %% of a core and under 25 wake-ups a second\n");
  }
  return 0;
}
