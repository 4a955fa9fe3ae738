#pragma once
// A real program binary started and left running while a test works on it
// (types into its window, takes screenshots), then waited for.
#include <sys/types.h>

#include <chrono>
#include <string>

#include "platform/testing/run_program_for_test.h"

namespace pc::testing {

class BackgroundRun {
 public:
  // Starts `program` as run_binary would (clean environment plus
  // options.env, no controlling terminal, output to files).
  BackgroundRun(const std::string& program, const RunOptions& options);
  // A run still going is killed.
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  void signal(int sig) const;
  // Waits for the end, up to `limit`; a run that goes on longer is killed and
  // its status is -1. The output and the screen file come back as run_binary
  // gives them.
  RunResult wait(std::chrono::milliseconds limit);
  // What it has written on standard output and standard error so far.
  std::string out_so_far() const;
  std::string err_so_far() const;

 private:
  TempDir capture_;
  std::string screen_path_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// Checks `condition` every `every` until it holds or `limit` passes; true when
// it held. For the tests that wait on another process (a window to appear, a
// frame to be drawn), so no test sleeps longer than it must.
template <typename Condition>
bool poll_until(Condition condition, std::chrono::milliseconds limit,
                std::chrono::milliseconds every = std::chrono::milliseconds(20));

}  // namespace pc::testing

#include <thread>

template <typename Condition>
bool pc::testing::poll_until(Condition condition, std::chrono::milliseconds limit,
                             std::chrono::milliseconds every) {
  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(every);
  }
}
