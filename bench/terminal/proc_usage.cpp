/*
 * Adds up the figures of the threads now listed in the process's task folder; with no such folder
 * both sums stay zero.
 */
#include "bench/terminal/proc_usage.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

ProcUsage proc_usage(pid_t pid) {
  ProcUsage u;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream sched(task.path() / "schedstat");
    uint64_t ns = 0;
    if (sched >> ns) u.cpu_ns += ns;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      // Matching from column 0 keeps nonvoluntary_ctxt_switches out; 24 is the prefix's length.
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.wakeups += std::stoull(line.substr(24));
    }
  }
  return u;
}

}  // namespace bench
