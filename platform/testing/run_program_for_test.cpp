#include "platform/testing/run_program_for_test.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#ifndef PC_TEST_BIN_DIR
#define PC_TEST_BIN_DIR "."
#endif

namespace pc::testing {

RunResult run_binary(const std::string& program, const RunOptions& options) {
  // Output goes to files rather than pipes: nothing can dead-lock on a full pipe.
  TempDir capture;
  std::string out_path = capture.file("stdout");
  std::string err_path = capture.file("stderr");
  std::string screen_path = options.screen_file.empty() ? std::string() : capture.file(options.screen_file);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = open(options.stdin_file.empty() ? "/dev/null" : options.stdin_file.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // No controlling terminal: a display program must be told to run headless.
    setsid();
    if (!options.working_dir.empty() && chdir(options.working_dir.c_str()) != 0) _exit(126);
    if (options.remove_working_dir && rmdir(options.working_dir.c_str()) != 0) _exit(126);
    std::vector<std::string> env_strings = {"PATH=/usr/bin:/bin", "HOME=/tmp", "LANG=C.UTF-8"};
    for (const auto& [name, value] : options.env) env_strings.push_back(name + "=" + value);
    if (!screen_path.empty()) env_strings.push_back("PC_SCREEN_OUT=" + screen_path);
    std::vector<char*> envp;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_strings = {program};
    arg_strings.insert(arg_strings.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (auto& s : arg_strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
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
  return out;
}

std::string program_path(const std::string& name) { return std::string(PC_TEST_BIN_DIR) + "/" + name; }

}  // namespace pc::testing
