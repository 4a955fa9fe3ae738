#pragma once
// A program on a pseudo-terminal of its own, the benchmark playing the
// terminal: what the benchmarks of waiting and of key-to-frame time run. Like
// every terminal it answers the primary device attributes question (CSI c),
// as xterm does, whenever it reads; it answers nothing else.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

class PtyChild {
 public:
  // Starts `argv[0]` in `dir` with TERM=xterm and `env` ("NAME=value") added,
  // on an 80x25 terminal; throws std::runtime_error when it cannot.
  PtyChild(const std::vector<std::string>& argv, const std::string& dir, const std::vector<std::string>& env);
  ~PtyChild();  // kills the program
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // Reads until `text` has come; false after `limit` or at the end.
  bool read_until(std::string_view text, std::chrono::milliseconds limit);
  // Reads and drops what comes for `span`.
  void drain(std::chrono::microseconds span);
  void type(std::string_view bytes);
  // Waits up to `limit` for output; what arrived (empty: nothing), and when the
  // first of it did.
  std::string next_output(std::chrono::milliseconds limit, std::chrono::steady_clock::time_point& when);

  pid_t pid() const { return pid_; }
  // Reads on until the program has ended; false after `limit`.
  bool wait_for_end(std::chrono::milliseconds limit);

  // What came since the last text read_until found.
  const std::string& seen() const { return seen_; }

  // xterm's answer to CSI c.
  static constexpr std::string_view kDeviceAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

 private:
  // What the program wrote within `timeout_ms` (empty: nothing, or it ended;
  // `ended` says which), its questions answered.
  std::string read_some(int timeout_ms, bool& ended);

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string seen_;
  std::string tail_;  // the last bytes read, for a question split between reads
};

}  // namespace bench
