#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The text of a key script as its reader walks through it: the text itself in
// memory, or a file read a block at a time so that a script of any length takes
// one block of memory. The reader asks for a window of the text from where it
// stands and says how much of it it has used.
class ScriptSource {
 public:
  // Text held elsewhere, which must outlive the source.
  explicit ScriptSource(std::string_view text) : memory_(text) {}
  // An open file, read from its start with pread (so that several readers can
  // share one descriptor). With `capture`, every byte read is appended to it:
  // a pipe's text, which can be read only once, is held that way, at most
  // kMostCaptured bytes of it; a longer one is an error (see error()), so that
  // an endless pipe cannot take all memory.
  ScriptSource(int fd, std::string* capture) : fd_(fd), capture_(capture) {}

  // The text from the reading place on: at least `want` characters unless the
  // text ends sooner (or cannot be read: see error()).
  std::string_view window(size_t want);
  void consume(size_t n);
  // Characters used so far.
  uint64_t consumed() const { return consumed_; }
  // Why the file could not be read further; empty while it could.
  const std::string& error() const { return error_; }

  static constexpr size_t kBlock = 64 * 1024;
  static constexpr size_t kMostCaptured = 16 * 1024 * 1024;

 private:
  std::string_view memory_;
  int fd_ = -1;
  std::string* capture_ = nullptr;
  uint64_t file_offset_ = 0;  // of the next byte to read from the file
  std::vector<char> buffer_;  // the file's text in [begin_, end_)
  size_t begin_ = 0;
  size_t end_ = 0;
  bool at_end_ = false;
  uint64_t consumed_ = 0;
  std::string error_;
};

}  // namespace pc
