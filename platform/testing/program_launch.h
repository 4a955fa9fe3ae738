#pragma once
// How a test starts a program binary in a child process without a terminal,
// shared by the runs that wait for it and those that go on beside it.
#include <string>
#include <vector>

#include "platform/testing/run_program_for_test.h"

namespace pc::testing {

// Everything the child needs, made before the fork: after it, the child
// makes no allocation.
class ProgramLaunch {
 public:
  // `screen_path`, when not empty, is given as PC_SCREEN_OUT; standard output
  // and error go to `out_path` and `err_path`.
  ProgramLaunch(const std::string& program, const RunOptions& options, const std::string& screen_path,
                std::string out_path, std::string err_path);
  ProgramLaunch(const ProgramLaunch&) = delete;
  ProgramLaunch& operator=(const ProgramLaunch&) = delete;

  // In the child: the files as standard input, output and error, a session of
  // its own (no controlling terminal: a display program must be told to run
  // headless), the working directory, then the program. Never returns; status
  // 126 when the child cannot be set up, 127 when the program cannot start.
  [[noreturn]] void exec_in_child() const;

 private:
  std::string program_;
  std::string in_path_;
  std::string out_path_;
  std::string err_path_;
  std::string working_dir_;
  bool remove_working_dir_ = false;
  unsigned long long file_size_limit_ = 0;
  unsigned long long address_space_limit_ = 0;
  std::vector<std::string> env_strings_;
  std::vector<std::string> arg_strings_;
  std::vector<char*> envp_;
  std::vector<char*> argv_;
};

}  // namespace pc::testing
