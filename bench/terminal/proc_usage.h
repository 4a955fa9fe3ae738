#pragma once
// What a process has cost so far, from /proc: its time on the processor and
// how often it went to sleep and woke again, all its threads together.
#include <sys/types.h>

#include <cstdint>

namespace bench {

struct ProcUsage {
  uint64_t cpu_ns = 0;   // schedstat: time on the CPU, in nanoseconds
  uint64_t wakeups = 0;  // voluntary context switches: each a sleep that ended
};

ProcUsage proc_usage(pid_t pid);

}  // namespace bench
