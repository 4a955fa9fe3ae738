#include "platform/testing/background_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace pc::testing {

BackgroundRun::BackgroundRun(const std::string& program, const RunOptions& options) {
  std::string out_path = capture_.file("stdout");
  std::string err_path = capture_.file("stderr");
  if (!options.screen_file.empty()) screen_path_ = capture_.file(options.screen_file);
  std::vector<std::string> env_strings = {"PATH=/usr/bin:/bin", "HOME=/tmp", "LANG=C.UTF-8"};
  for (const auto& [name, value] : options.env) env_strings.push_back(name + "=" + value);
  if (!screen_path_.empty()) env_strings.push_back("PC_SCREEN_OUT=" + screen_path_);
  std::vector<std::string> arg_strings = {program};
  arg_strings.insert(arg_strings.end(), options.args.begin(), options.args.end());
  // Everything the child needs is made before the fork.
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (auto& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::string in_path = options.stdin_file.empty() ? "/dev/null" : options.stdin_file;
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A program left running would outlive a test that crashed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setsid();
    if (!options.working_dir.empty() && chdir(options.working_dir.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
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
