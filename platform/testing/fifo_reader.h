#pragma once
#include <string>

namespace pc::testing {

// A FIFO that the test reads, made and opened for reading before a program
// runs, so that the program may write into it as into any file while the test
// waits for it to end: a save whose target is a FIFO, or a <Snap:> taken where
// a file-size limit would stop a regular file (the limit binds regular files
// only). What was written stays in the pipe (at most 64 KiB) until taken.
class FifoReader {
 public:
  explicit FifoReader(std::string path);
  ~FifoReader();
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  const std::string& path() const { return path_; }
  // Everything written since the last take.
  std::string take();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace pc::testing
