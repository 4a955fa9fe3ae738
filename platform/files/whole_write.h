#pragma once
#include <signal.h>

#include <string_view>

namespace pc {

// Holds SIGPIPE back while it lives, so that a write to a pipe or a FIFO whose
// reader went away fails with EPIPE instead of ending the program. The signal
// such writes raised is taken before the mask comes off, unless the caller
// held SIGPIPE back itself already.
class SigpipeHeld {
 public:
  SigpipeHeld();
  ~SigpipeHeld();
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_set_{}, old_set_{};
};

// Writes every byte to `fd`, going on after a signal interrupts the write.
// Returns 0, or the errno of the write that failed (ENOSPC for a write that moved
// nothing). A reader that went away is EPIPE (see SigpipeHeld).
[[nodiscard]] int write_whole(int fd, std::string_view bytes);

}  // namespace pc
