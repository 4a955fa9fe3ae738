#pragma once
#include <sys/resource.h>
#include <sys/types.h>

#include <csignal>

namespace pc::testing {

// A file-size limit on this process while it lives (what `ulimit -f` sets for a
// shell's programs): a write past `bytes` fails with EFBIG, as the platform's
// programs see it, since SIGXFSZ is ignored meanwhile. The old limit and signal
// come back at the end.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_limit_{};
  struct sigaction old_action_ {};
};

}  // namespace pc::testing
