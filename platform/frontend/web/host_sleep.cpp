// The host's sleep in the browser. The C library's own spins until the time
// is up, which would hold the browser's only thread; this one gives the
// browser its event loop for the time (web_page_sleep suspends the program),
// so the machine's delays and its pace cost no processor time and the page
// draws and takes keys meanwhile.
#include <cerrno>
#include <ctime>

#include "platform/frontend/web/web_page.h"

extern "C" int nanosleep(const struct timespec* wanted, struct timespec* left) {
  if (wanted == nullptr || wanted->tv_nsec < 0 || wanted->tv_nsec > 999'999'999L || wanted->tv_sec < 0) {
    errno = EINVAL;
    return -1;
  }
  web_page_sleep(static_cast<double>(wanted->tv_sec) * 1000.0 + static_cast<double>(wanted->tv_nsec) / 1e6);
  if (left != nullptr) *left = timespec{};
  return 0;
}
