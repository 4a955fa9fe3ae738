#pragma once
// A real program binary on a pseudo-terminal of its own, with the test playing
// the terminal: it reads what the program draws, answers its questions and types.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pc::testing {

class PtyProgram {
 public:
  struct Options {
    std::vector<std::string> args;
    // Added to a clean PATH/HOME/LANG/TERM=xterm environment; an empty value
    // removes the variable (TERM among them).
    std::map<std::string, std::string> env;
    std::string working_dir;  // empty: the current one
    std::string stdout_file;  // empty: standard output is the terminal too
    std::string stderr_file;  // empty: standard error is the terminal too
    int cols = 80;
    int rows = 25;
  };

  // Starts `program` (a path); throws std::runtime_error when it cannot.
  PtyProgram(const std::string& program, const Options& options);
  // Kills the program if it still runs.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Reads what the program writes until `text` has come (true), it ends or
  // `limit` passes (false). Everything read stays in seen().
  bool read_until(std::string_view text, std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Types `bytes`, reading the program's output meanwhile so that neither side
  // can block the other however much is typed.
  void type(std::string_view bytes);
  // Waits for the end, reading on; the exit status (128 + signal), or -1 when
  // it has not ended within `limit`.
  int wait(std::chrono::milliseconds limit = std::chrono::seconds(20));

  void resize(int cols, int rows);
  pid_t pid() const { return pid_; }
  const std::string& seen() const { return seen_; }

 private:
  // Reads what is there, waiting up to timeout_ms; false once the terminal is closed.
  bool read_some(int timeout_ms);

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string seen_;
};

// forkpty with a terminal of `cols` x `rows`: the child's pid (0 in the
// child), or -1; `master` is the test's side.
pid_t fork_on_pty(int& master, int cols = 80, int rows = 25);

// For a pseudo-terminal a test made itself (fork_on_pty): reads from its master
// `fd` into `seen` until `text` has arrived (true), the other side is closed
// or `limit` passes (false).
bool read_pty_until(int fd, std::string& seen, std::string_view text,
                    std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace pc::testing
