#include <sys/statvfs.h>

#include <climits>
#include <ctime>

#include "platform/dos/dos.h"

namespace pc {

namespace {

// DOS counts disk bytes in a signed 32-bit number. A larger disk is shown as
// 2 GiB - 1 with its free space scaled alike, so that the used share stays true.
bool disk_figures(const std::string& root, int32_t& size, int32_t& free) {
  struct statvfs vfs {};
  if (::statvfs(root.c_str(), &vfs) != 0) {
    size = free = -1;
    return false;
  }
  // Block counts are in units of f_frsize and are widened first, so the product is formed in 64
  // bits.
  unsigned long long total = static_cast<unsigned long long>(vfs.f_blocks) * vfs.f_frsize;
  unsigned long long avail = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
  if (avail > total) avail = total;
  if (total > INT32_MAX) {
    // For 8 GiB with 2 GiB free, the free figure becomes 536870911, still a quarter of the size
    // shown. Floating point is used because the product could exceed 64 bits.
    avail = static_cast<unsigned long long>(static_cast<long double>(avail) * INT32_MAX /
                                            static_cast<long double>(total));
    total = INT32_MAX;
  }
  size = static_cast<int32_t>(total);
  free = static_cast<int32_t>(avail);
  return true;
}

}  // namespace

int32_t Dos::disk_size() const {
  int32_t size = 0, free = 0;
  disk_figures(drives_.root(drives_.current_drive()), size, free);
  return size;
}

int32_t Dos::disk_free() const {
  int32_t size = 0, free = 0;
  disk_figures(drives_.root(drives_.current_drive()), size, free);
  return free;
}

DosDate Dos::get_date() const {
  time_t now = ::time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  return DosDate{static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint16_t>(tm.tm_mon + 1),
                 static_cast<uint16_t>(tm.tm_mday), static_cast<uint16_t>(tm.tm_wday)};
}

DosTime Dos::get_time() const {
  // DOS keeps the time of day by the timer's ticks, so a program reading it
  // watches them as one reading their count does: a key-test loop showing a
  // clock is woken for each tick.
  (void)machine_.memory().read32(bda::kBase + bda::kTicks);
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tm {};
  localtime_r(&ts.tv_sec, &tm);
  return DosTime{static_cast<uint16_t>(tm.tm_hour), static_cast<uint16_t>(tm.tm_min),
                 static_cast<uint16_t>(tm.tm_sec), static_cast<uint16_t>(ts.tv_nsec / 10000000)};
}

}  // namespace pc
