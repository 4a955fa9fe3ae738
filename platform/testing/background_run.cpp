/*
 * Runs a program in a forked child with its output going to capture files, so that the caller can
 * signal it, poll it and read its output while it works. The child is reaped once, and `ended_`
 * records that: from then on the pid is neither signalled nor waited for, because the system may
 * give the number to another process.
 */
#include "platform/testing/background_run.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "platform/testing/program_launch.h"

namespace pc::testing {

BackgroundRun::BackgroundRun(const std::string& program, const RunOptions& options) {
  std::string out_path = capture_.file("stdout");
  std::string err_path = capture_.file("stderr");
  if (!options.screen_file.empty()) screen_path_ = capture_.file(options.screen_file);
  // Prepared before the fork, so the child has only the exec left to do.
  const ProgramLaunch launch(program, options, screen_path_, out_path, err_path);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A program left running would outlive a test that crashed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    launch.exec_in_child();
  }
}

BackgroundRun::~BackgroundRun() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool BackgroundRun::running() {
  if (ended_) return false;
  // With WNOHANG waitpid returns 0 while the child still runs. Once it returns the pid the child
  // is reaped, and `status_` holds the only copy of how it ended.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

void BackgroundRun::signal(int sig) const {
  if (!ended_) kill(pid_, sig);
}

RunResult BackgroundRun::wait(std::chrono::milliseconds limit) {
  RunResult result;
  bool ended = poll_until([&] { return !running(); }, limit, std::chrono::milliseconds(10));
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    ended_ = true;
  } else {
    // Follows the shell's convention for a death by signal: SIGKILL, number 9, gives 137. A run
    // killed at the limit skips this and keeps the initial exit status.
    result.exit_status = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }
  result.out = read_file(capture_.file("stdout"));
  result.err = read_file(capture_.file("stderr"));
  if (!screen_path_.empty()) result.screen = read_file(screen_path_);
  return result;
}

std::string BackgroundRun::out_so_far() const { return read_file(capture_.file("stdout")); }
std::string BackgroundRun::err_so_far() const { return read_file(capture_.file("stderr")); }

}  // namespace pc::testing
