// Peak memory and run time of a headless run against the length of its key
// script, given as PC_KEYS=@file. The floor is the same program's run with an
// empty script: a script held once, compactly, and streamed costs nothing that
// grows with its length, and its time grows in proportion.
//
//   script_memory_bench <program> [keystrokes ...]
//
// The program is run headless with the script; tessella (any program whose
// name ends in "tessella") gets an Esc first to leave its title screen. Each
// length is run `kRounds` times, the lengths alternating, and the medians are
// printed with their ranges.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;
// Typed text: capitals and punctuation with Shift, digits, blanks; every
// character one keystroke, a line end every so often (ignored in scripts).
constexpr const char* kText = "The quick brown fox jumps over the lazy dog, 0123456789 times!";

struct Run {
  double peak_mb = 0;
  double seconds = 0;
  int status = -1;
};

Run run(const std::string& program, const std::string& script_path) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    std::string keys = "PC_KEYS=@" + script_path;
    char* env[] = {const_cast<char*>("PC_FRONTEND=headless"), keys.data(), nullptr};
    freopen("/dev/null", "w", stdout);
    execle(program.c_str(), program.c_str(), static_cast<char*>(nullptr), env);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Run r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

void write_script(const std::string& path, long keystrokes, bool leave_title) {
  std::ofstream out(path, std::ios::binary);
  if (leave_title) out << "<Esc>";
  std::string text = kText;
  long written = 0;
  for (long i = 0; written < keystrokes; ++i) {
    char c = text[static_cast<size_t>(i) % text.size()];
    out << c;
    ++written;
    if (written % 64 == 0) out << '\n';
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <program> [keystrokes ...]\n", argv[0]);
    return 2;
  }
  std::string program = argv[1];
  std::vector<long> lengths = {0, 10'000, 100'000, 1'000'000};
  if (argc > 2) {
    lengths = {0};
    for (int i = 2; i < argc; ++i) lengths.push_back(std::atol(argv[i]));
  }
  bool tessella = program.size() >= 8 && program.compare(program.size() - 8, 8, "tessella") == 0;
  char dir_template[] = "/tmp/script-memory-XXXXXX";
  if (!mkdtemp(dir_template)) return 1;
  std::string dir = dir_template;
  std::vector<std::string> scripts;
  for (long n : lengths) {
    scripts.push_back(dir + "/script-" + std::to_string(n));
    write_script(scripts.back(), n, tessella);
  }

  std::vector<std::vector<Run>> runs(lengths.size());
  for (int round = 0; round < kRounds; ++round) {
    // Alternate the order of the lengths from round to round.
    for (size_t k = 0; k < lengths.size(); ++k) {
      size_t i = round % 2 == 0 ? k : lengths.size() - 1 - k;
      runs[i].push_back(run(program, scripts[i]));
    }
  }

  std::printf("%s, headless, PC_KEYS=@file, %d runs each (median [min, max])\n", program.c_str(), kRounds);
  std::printf("%11s  %-24s  %-22s  %s\n", "keystrokes", "peak memory MB", "against empty script",
              "us/keystroke beyond it");
  std::vector<double> floor_mb, floor_s;
  for (const Run& r : runs[0]) {
    floor_mb.push_back(r.peak_mb);
    floor_s.push_back(r.seconds);
  }
  double floor = median(floor_mb);
  // Time per keystroke beyond the empty script's run (start-up and shutdown).
  double floor_seconds = median(floor_s);
  for (size_t i = 0; i < lengths.size(); ++i) {
    std::vector<double> mb, ratio, us;
    for (const Run& r : runs[i]) {
      mb.push_back(r.peak_mb);
      ratio.push_back(r.peak_mb / floor);
      if (lengths[i] > 0) us.push_back(1e6 * (r.seconds - floor_seconds) / static_cast<double>(lengths[i]));
    }
    auto [lo, hi] = std::minmax_element(mb.begin(), mb.end());
    auto [rlo, rhi] = std::minmax_element(ratio.begin(), ratio.end());
    char range[64], ratios[64], per_key[64] = "-";
    std::snprintf(range, sizeof range, "%6.1f [%.1f, %.1f]", median(mb), *lo, *hi);
    std::snprintf(ratios, sizeof ratios, "x%.2f [%.2f, %.2f]", median(ratio), *rlo, *rhi);
    if (!us.empty()) {
      auto [ulo, uhi] = std::minmax_element(us.begin(), us.end());
      std::snprintf(per_key, sizeof per_key, "%.2f [%.2f, %.2f]", median(us), *ulo, *uhi);
    }
    std::printf("%11ld  %-24s  %-22s  %s   (status %d)\n", lengths[i], range, ratios, per_key,
                runs[i][0].status);
  }
  for (const std::string& s : scripts) std::remove(s.c_str());
  rmdir(dir.c_str());
  return 0;
}
