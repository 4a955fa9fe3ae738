#pragma once
#include <string_view>

namespace pc {

// Writes every byte to `fd`, going on after a signal interrupts the write.
// Returns 0, or the errno of the write that failed (ENOSPC for a write that moved
// nothing). A reader that went away (a pipe, a FIFO) is EPIPE, not the end of
// the program: SIGPIPE is held back while the bytes go out and dropped if it came.
[[nodiscard]] int write_whole(int fd, std::string_view bytes);

}  // namespace pc
