// sortdir over folders of long names (each one an alias) and of names that fit
// NAME.EXT, against `ls -U` listing the same folder, at growing sizes. Every
// program writes into a pipe the benchmark drains, as a person's `| less`
// would; the three take turns in a rotating order, run by run, so that a
// change of the machine's load falls on all of them. Per size: the median time
// of each and the median ratios with their ranges; at the end the growth
// exponent of each between the smallest and the largest size, and sortdir run
// in an empty folder beside the largest folder of long names.
//
//   sortdir_bench <sortdir> [rounds] [sizes ...]     (default 7 rounds; 1000 2000 4000 10000 100000)
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Seconds from spawning `argv` in `dir` until it has ended, its output read
// from a pipe all the while; negative if it failed.
double timed_run(const std::vector<std::string>& argv, const fs::path& dir) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return -1;
  }
  char buf[65536];
  while (::read(out[0], buf, sizeof buf) > 0) {
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void make_folder(const fs::path& dir, int count, const char* format) {
  fs::create_directories(dir);
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, format, i);
    int fd = ::open((dir / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) ::close(fd);
  }
}

struct Spread {
  double median = 0, low = 0, high = 0;
};

Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

double load_average() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <sortdir> [rounds] [sizes ...]\n", argv[0]);
    return 2;
  }
  std::string sortdir = fs::absolute(argv[1]).string();
  int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  std::vector<int> sizes;
  for (int i = 3; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 2000, 4000, 10000, 100000};
  std::sort(sizes.begin(), sizes.end());

  fs::path root = fs::temp_directory_path() / ("sortdir_bench." + std::to_string(::getpid()));
  std::printf("load average %.1f at the start\n", load_average());
  std::printf("%8s %12s %12s %10s %14s %14s %14s\n", "names", "sortdir long", "sortdir fit", "ls -U",
              "long / fit", "long / ls -U", "fit / ls -U");
  struct Growth {
    double first = 0, last = 0;
  } long_growth, fit_growth, ls_growth;
  bool all_ran = true;
  for (size_t s = 0; s < sizes.size(); ++s) {
    int n = sizes[s];
    fs::path long_dir = root / ("long" + std::to_string(n));
    fs::path fit_dir = root / ("fit" + std::to_string(n));
    make_folder(long_dir, n, "long file name number %06d.text");
    make_folder(fit_dir, n, "F%07d.TXT");
    // Each of the four runs a round holds goes first in turn.
    const std::vector<std::pair<std::vector<std::string>, fs::path>> runs = {
        {{sortdir}, long_dir}, {{sortdir}, fit_dir}, {{"ls", "-U"}, long_dir}, {{"ls", "-U"}, fit_dir}};
    std::vector<std::vector<double>> times(runs.size());
    for (int r = -1; r < rounds; ++r) {
      std::vector<double> t(runs.size());
      for (size_t k = 0; k < runs.size(); ++k) {
        size_t i = (k + static_cast<size_t>(r + 1)) % runs.size();
        t[i] = timed_run(runs[i].first, runs[i].second);
        if (t[i] < 0) all_ran = false;
      }
      if (r < 0) continue;  // a round to warm the caches
      for (size_t i = 0; i < runs.size(); ++i) times[i].push_back(t[i]);
    }
    std::vector<double> long_fit, long_ls, fit_ls;
    for (int r = 0; r < rounds; ++r) {
      long_fit.push_back(times[0][r] / times[1][r]);
      long_ls.push_back(times[0][r] / times[2][r]);
      fit_ls.push_back(times[1][r] / times[3][r]);
    }
    Spread a = spread(times[0]), b = spread(times[1]), c = spread(times[2]);
    Spread lf = spread(long_fit), ll = spread(long_ls), fl = spread(fit_ls);
    std::printf("%8d %9.2f ms %9.2f ms %7.2f ms %5.2f (%.2f-%.2f) %5.2f (%.2f-%.2f) %5.2f (%.2f-%.2f)\n", n,
                a.median * 1e3, b.median * 1e3, c.median * 1e3, lf.median, lf.low, lf.high, ll.median, ll.low,
                ll.high, fl.median, fl.low, fl.high);
    std::fflush(stdout);
    if (s == 0) long_growth.first = a.median, fit_growth.first = b.median, ls_growth.first = c.median;
    long_growth.last = a.median, fit_growth.last = b.median, ls_growth.last = c.median;
    if (s + 1 < sizes.size()) {
      fs::remove_all(long_dir);
      fs::remove_all(fit_dir);
      continue;
    }
    // An empty folder beside the largest: the lister still reads the folder
    // above it for the current directory's DOS name.
    fs::path empty = long_dir / "empty";
    fs::create_directory(empty);
    std::vector<double> in_empty, ls_empty, ratio;
    for (int r = 0; r < rounds; ++r) {
      double x = 0, y = 0;
      if (r % 2 == 0) {
        x = timed_run({sortdir}, empty);
        y = timed_run({"ls", "-U"}, empty);
      } else {
        y = timed_run({"ls", "-U"}, empty);
        x = timed_run({sortdir}, empty);
      }
      in_empty.push_back(x);
      ls_empty.push_back(y);
      ratio.push_back(x / y);
    }
    Spread e = spread(in_empty), le = spread(ls_empty), re = spread(ratio);
    std::printf(
        "sortdir in an empty folder inside the %d long names: %.2f ms (ls -U %.2f ms; %.2f, %.2f-%.2f)\n", n,
        e.median * 1e3, le.median * 1e3, re.median, re.low, re.high);
  }
  if (sizes.size() > 1) {
    double decades = std::log(static_cast<double>(sizes.back()) / sizes.front());
    std::printf("growth exponent from %d to %d names: sortdir long %.2f, sortdir fit %.2f, ls -U %.2f\n",
                sizes.front(), sizes.back(), std::log(long_growth.last / long_growth.first) / decades,
                std::log(fit_growth.last / fit_growth.first) / decades,
                std::log(ls_growth.last / ls_growth.first) / decades);
  }
  std::printf("load average %.1f at the end\n", load_average());
  fs::remove_all(root);
  if (!all_ran) std::printf("some runs failed\n");
  return all_ran ? 0 : 1;
}
