// A program on a terminal that hangs up while SIGHUP cannot reach it: the
// kernel signals only the session leader, and here that is a launcher which
// ignores the signal (as nohup arranges) and waits for its child. The program
// must end as SIGHUP would end it, not spin on a terminal that reads as empty.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/testing/pty_program.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;

// The launcher's exit code: 100 + the signal that ended the program, or the
// program's own exit code.
constexpr int kSignalled = 100;

// Runs in the child of forkpty, the session leader on the pty.
[[noreturn]] void launcher(const std::string& program, const char* mode) {
  signal(SIGHUP, SIG_IGN);
  pid_t pid = fork();
  if (pid == 0) {
    std::string path_env = "PATH=/usr/bin:/bin";
    std::string term_env = "TERM=xterm";
    char* envp[] = {path_env.data(), term_env.data(), nullptr};
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    if (mode != nullptr) argv.push_back(const_cast<char*>(mode));
    argv.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp);
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) _exit(126);
  _exit(WIFSIGNALED(status) ? kSignalled + WTERMSIG(status) : WEXITSTATUS(status));
}

TEST(TerminalHangUp, AProgramWhoseTerminalIsGoneEndsAsSighupEndsIt) {
  const std::string probe = testing::program_path("platform_probe");
  const struct {
    const char* what;
    const char* mode;  // the probe's argument
  } cases[] = {{"waiting in a key read", nullptr}, {"polling with key tests", "poll"}};
  for (const auto& c : cases) {
    PC_CASE(c.what);
    int master = -1;
    pid_t pid = testing::fork_on_pty(master);
    ASSERT_GE(pid, 0);
    if (pid == 0) launcher(probe, c.mode);

    // The probe has drawn its screen and waits for a key; then the terminal goes.
    std::string seen;
    ASSERT_TRUE(testing::read_pty_until(master, seen, "end the probe")) << "the probe did not start";
    close(master);

    int status = 0;
    pid_t ended = 0;
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) usleep(10'000);
    if (ended == 0) {
      kill(-pid, SIGKILL);  // the launcher's process group holds the probe too
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "still running 10 s after the hang-up";
      continue;
    }
    ASSERT_EQ(ended, pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kSignalled + SIGHUP);
  }
}

}  // namespace
}  // namespace pc
