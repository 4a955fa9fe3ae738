/*
 * Makes a named pipe and drains it without blocking, whether or not a writer is connected.
 */
#include "platform/testing/fifo_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace pc::testing {

FifoReader::FifoReader(std::string path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
  // Without O_NONBLOCK, open would wait for a writer and take() would block on an empty pipe.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("open " + path_);
}

FifoReader::~FifoReader() { ::close(fd_); }

std::string FifoReader::take() {
  std::string out;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return out;
    out.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace pc::testing
