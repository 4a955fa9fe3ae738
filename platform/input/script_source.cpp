#include "platform/input/script_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pc {

std::string_view ScriptSource::window(size_t want) {
  if (fd_ < 0) return memory_.substr(static_cast<size_t>(consumed_));
  if (end_ - begin_ < want && !at_end_) {
    // Keep what is left at the front and fill the rest of the block.
    size_t left = end_ - begin_;
    if (buffer_.size() < std::max(kBlock, want)) buffer_.resize(std::max(kBlock, want));
    std::memmove(buffer_.data(), buffer_.data() + begin_, left);
    begin_ = 0;
    end_ = left;
    while (end_ < buffer_.size() && !at_end_) {
      ssize_t n =
          ::pread(fd_, buffer_.data() + end_, buffer_.size() - end_, static_cast<off_t>(file_offset_));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == ESPIPE) {
        // A pipe reads in order, once.
        n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n < 0 && errno == EINTR) continue;
      }
      if (n < 0) {
        error_ = std::strerror(errno);
        at_end_ = true;
        break;
      }
      if (n == 0) {
        at_end_ = true;
        break;
      }
      if (capture_ != nullptr) {
        capture_->append(buffer_.data() + end_, static_cast<size_t>(n));
        if (capture_->size() > kMostCaptured) {
          error_ = "a key script from a pipe or a device is held in memory, and may be at most 16 MiB";
          at_end_ = true;
          break;
        }
      }
      end_ += static_cast<size_t>(n);
      file_offset_ += static_cast<uint64_t>(n);
      // A terminal or a pipe gives what it has; enough for the reader is enough.
      if (end_ - begin_ >= want) break;
    }
  }
  return std::string_view(buffer_.data() + begin_, end_ - begin_);
}

void ScriptSource::consume(size_t n) {
  consumed_ += n;
  if (fd_ >= 0) begin_ += std::min(n, end_ - begin_);
}

}  // namespace pc
