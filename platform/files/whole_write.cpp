/*
 * Writes a whole buffer through as many write calls as it takes, with SIGPIPE blocked for the
 * calling thread meanwhile.
 */
#include "platform/files/whole_write.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace pc {

SigpipeHeld::SigpipeHeld() {
  sigemptyset(&pipe_set_);
  sigaddset(&pipe_set_, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set_, &old_set_);
}

SigpipeHeld::~SigpipeHeld() {
  if (!sigismember(&old_set_, SIGPIPE)) {
    // A zero timeout only polls, so the destructor does not wait when no SIGPIPE is pending.
    timespec zero{};
    while (sigtimedwait(&pipe_set_, nullptr, &zero) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_set_, nullptr);
}

int write_whole(int fd, std::string_view bytes) {
  SigpipeHeld held;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace pc
