// The host's sleep in the browser. The C library's own spins until the time
// is up, which would hold the browser's only thread; this one gives the
// browser its event loop for the time (emscripten_sleep unwinds the program's
// stack with Asyncify and takes it up again), so the machine's delays and its
// pace cost no processor time and the page draws and takes keys meanwhile.
#include <emscripten.h>

#include <cerrno>
#include <ctime>

extern "C" int nanosleep(const struct timespec* wanted, struct timespec* left) {
  if (wanted == nullptr || wanted->tv_nsec < 0 || wanted->tv_nsec > 999'999'999L || wanted->tv_sec < 0) {
    errno = EINVAL;
    return -1;
  }
  // The browser's timers count whole milliseconds; a shorter sleep still gives
  // it the event loop once.
  double ms = static_cast<double>(wanted->tv_sec) * 1000.0 + static_cast<double>(wanted->tv_nsec) / 1e6;
  emscripten_sleep(ms < 1.0 ? 0u : static_cast<unsigned>(ms));
  if (left != nullptr) *left = timespec{};
  return 0;
}
