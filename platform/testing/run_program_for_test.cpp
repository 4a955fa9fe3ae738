/*
 * Runs a program to its end in a forked child and collects what it wrote from files in a temporary
 * directory. run_binary prepares the launch before forking, waits for the child without a time
 * limit, and reads the files only afterwards, while the directory still exists. Two small helpers
 * run a shell command and build a program's path.
 */
#include "platform/testing/run_program_for_test.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/testing/program_launch.h"

#ifndef PC_TEST_BIN_DIR
#define PC_TEST_BIN_DIR "."
#endif

namespace pc::testing {

RunResult run_binary(const std::string& program, const RunOptions& options) {
  // Output goes to files rather than pipes: nothing can dead-lock on a full pipe.
  TempDir capture;
  std::string out_path = capture.file("stdout");
  std::string err_path = capture.file("stderr");
  // Left empty, this keeps PC_SCREEN_OUT from being added and skips the read at the end.
  std::string screen_path = options.screen_file.empty() ? std::string() : capture.file(options.screen_file);
  const ProgramLaunch launch(program, options, screen_path, out_path, err_path);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) launch.exec_in_child();
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  if (!screen_path.empty()) result.screen = read_file(screen_path);
  return result;
}

std::string shell_output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  // Also empty when popen failed; the command's exit status is dropped.
  return out;
}

std::string program_path(const std::string& name) { return std::string(PC_TEST_BIN_DIR) + "/" + name; }

}  // namespace pc::testing
