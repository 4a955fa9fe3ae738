/*
 * Prepares a program's strings and pointer arrays in the parent, then turns the forked child into
 * that program. Construct the object before the fork and call exec_in_child() after it, in the
 * child. Checked setup failures end in _exit there, so the parent learns of them from the exit
 * status.
 */
#include "platform/testing/program_launch.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace pc::testing {

ProgramLaunch::ProgramLaunch(const std::string& program, const RunOptions& options,
                             const std::string& screen_path, std::string out_path, std::string err_path)
    : program_(program),
      in_path_(options.stdin_file.empty() ? "/dev/null" : options.stdin_file),
      out_path_(std::move(out_path)),
      err_path_(std::move(err_path)),
      working_dir_(options.working_dir),
      remove_working_dir_(options.remove_working_dir),
      file_size_limit_(options.file_size_limit),
      address_space_limit_(options.address_space_limit),
      env_strings_({"PATH=/usr/bin:/bin", "HOME=/tmp", "LANG=C.UTF-8"}),
      arg_strings_({program}) {
  for (const auto& [name, value] : options.env) env_strings_.push_back(name + "=" + value);
  if (!screen_path.empty()) env_strings_.push_back("PC_SCREEN_OUT=" + screen_path);
  arg_strings_.insert(arg_strings_.end(), options.args.begin(), options.args.end());
  // Pointers are taken once all the strings are in: a later push_back could move them and leave
  // envp_ dangling.
  for (auto& s : env_strings_) envp_.push_back(s.data());
  envp_.push_back(nullptr);
  for (auto& s : arg_strings_) argv_.push_back(s.data());
  argv_.push_back(nullptr);
}

void ProgramLaunch::exec_in_child() const {
  // Opened before chdir, so relative file names count from the test's directory.
  int in = open(in_path_.c_str(), O_RDONLY);
  int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in < 0 || out < 0 || err < 0) _exit(126);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  // The program gets the three standard descriptors only, as from a shell,
  // whatever the test runner left open.
  close_range(3, ~0U, 0);
  setsid();
  if (!working_dir_.empty() && chdir(working_dir_.c_str()) != 0) _exit(126);
  if (remove_working_dir_ && rmdir(working_dir_.c_str()) != 0) _exit(126);
  // An ignored signal stays ignored across execve, so a FileSizeLimit in the parent would
  // otherwise reach the program.
  signal(SIGXFSZ, SIG_DFL);
  if (file_size_limit_ != 0) {
    // Soft and hard limit alike, so that an unprivileged program cannot raise it again.
    rlimit limit{file_size_limit_, file_size_limit_};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  if (address_space_limit_ != 0) {
    rlimit limit{address_space_limit_, address_space_limit_};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
  }
  execve(program_.c_str(), argv_.data(), envp_.data());
  _exit(127);
}

}  // namespace pc::testing
