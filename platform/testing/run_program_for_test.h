#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
  // Non-empty: PC_SCREEN_OUT names a file of this name in a private folder, and
  // what the program leaves there comes back in RunResult::screen. The name's
  // extension chooses the dump's format.
  std::string screen_file;
};

// Runs `program` (a path) with fork/exec, never through a shell.
RunResult run_binary(const std::string& program, const RunOptions& options);

// Runs a shell command line (tests that drive tmux need a shell) and returns
// what it wrote on standard output.
std::string shell_output(const std::string& command);

// The path of a program built by this tree.
std::string program_path(const std::string& name);

// A fresh directory under the system's temporary folder, removed by its destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::filesystem::path operator/(const std::string& name) const {
    return std::filesystem::path(path_) / name;
  }

  // Files and folders by their names relative to the directory.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  void mkdir(const std::string& name) const;

 private:
  std::string path_;
};

// A TempDir that is the current directory while it lives; the previous one
// comes back before the directory is removed.
class TempCurrentDir : public TempDir {
 public:
  TempCurrentDir();
  ~TempCurrentDir();

 private:
  std::filesystem::path previous_;
};

// The whole file; empty when it cannot be read.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace pc::testing
