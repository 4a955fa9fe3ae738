#pragma once
// Running the real program binaries of this tree, as a shell would start them.
#include <map>
#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

namespace pc::testing {

// One run of a real program binary, as a shell would start it.
struct RunResult {
  int exit_status = -1;  // exit code, or 128 + signal
  std::string out;       // what it wrote on standard output
  std::string err;       // and on standard error
  std::string screen;    // the screen file, when RunOptions::screen_file named one
};

struct RunOptions {
  std::vector<std::string> args;
  std::map<std::string, std::string> env;  // added to a clean PATH/HOME environment
  std::string working_dir;                 // empty: the current one
  std::string stdin_file;                  // empty: /dev/null
  // The (empty) working directory is removed once the program stands in it,
  // before it starts: a program whose directory has gone.
  bool remove_working_dir = false;
  // Non-empty: PC_SCREEN_OUT names a file of this name in a private folder, and
  // what the program leaves there comes back in RunResult::screen. The name's
  // extension chooses the dump's format.
  std::string screen_file;
  // Limits set in the child before the program starts, as `ulimit -f` and
  // `ulimit -v` set them (0: none): the largest file it may write, and its
  // address space. The child starts with SIGXFSZ's default action, so that a
  // program that does not ignore it dies of it.
  unsigned long long file_size_limit = 0;
  unsigned long long address_space_limit = 0;
};

// Runs `program` (a path) with fork/exec, never through a shell.
RunResult run_binary(const std::string& program, const RunOptions& options);

// Runs a shell command line (tests that drive tmux need a shell) and returns
// what it wrote on standard output.
std::string shell_output(const std::string& command);

// The path of a program built by this tree.
std::string program_path(const std::string& name);

}  // namespace pc::testing
