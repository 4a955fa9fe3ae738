#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace pc {

// The controlling terminal, in raw mode for as long as this object lives.
//
// Whatever ends the process, the terminal gets back its settings and the bytes
// last given to set_restore (modes off, cursor below the picture): the
// destructor covers the ways out through run_program, and handlers for the
// fatal and terminating signals cover the rest. A stop (SIGTSTP) restores the
// terminal first; after the continue, take_resumed() tells the owner to enter
// raw mode again and redraw.
class Tty {
 public:
  // The terminal in raw mode, or nullptr with `error` set when there is no
  // terminal to use.
  [[nodiscard]] static std::unique_ptr<Tty> open(std::string& error);
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Raw mode again, after a stop gave the terminal back to the shell; false
  // when the terminal refuses it.
  [[nodiscard]] bool enter_raw();
  void write_all(std::string_view bytes);
  // What the terminal sent, waiting up to timeout_ms for the first byte. A
  // terminal that has hung up ends the process as SIGHUP does (terminal
  // settings put back, then the signal's default action), also where the
  // signal itself never comes.
  std::string read_available(int timeout_ms);
  // For the late answers at the end: what the terminal sent within
  // timeout_ms, into `bytes`; false when it has hung up (the program then
  // ends with its own status, not as SIGHUP).
  bool read_answers(int timeout_ms, std::string& bytes);
  // Columns and rows; false when the terminal does not say.
  [[nodiscard]] bool size(int& cols, int& rows) const;
  // The window in pixels, as the terminal tells the kernel (many leave it 0:
  // then false).
  [[nodiscard]] bool pixel_size(int& width, int& height) const;

  // Whether questions sent may still be unanswered. While they may, the
  // destructor reads and drops what comes for up to kLateAnswerMs before it
  // gives the terminal back: the answers belong to this program, not to the
  // shell that reads the terminal next. The owner, which knows its questions,
  // says when the last answer is in.
  void expect_answers(bool due) { answers_due_ = due; }
  static constexpr int kLateAnswerMs = 50;

  // Kept ready for the signal handlers; must stay short (under kRestoreMax).
  void set_restore(std::string_view bytes);
  static constexpr size_t kRestoreMax = 512;

  // Set by SIGWINCH and by a continue after a stop; reading clears them.
  bool take_resized();
  bool take_resumed();

 private:
  explicit Tty(int fd);
  int fd_;
  bool answers_due_ = false;
};

}  // namespace pc
