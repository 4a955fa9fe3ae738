#include <sys/statvfs.h>

#include <climits>
#include <ctime>

#include "platform/dos/dos.h"

namespace pc {

namespace {
int32_t clamp32(unsigned long long bytes) {
  return bytes > static_cast<unsigned long long>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(bytes);
}
}  // namespace

int32_t Dos::disk_size() const {
  struct statvfs vfs {};
  if (::statvfs(drives_.root(drives_.current_drive()).c_str(), &vfs) != 0) return -1;
  return clamp32(static_cast<unsigned long long>(vfs.f_blocks) * vfs.f_frsize);
}

int32_t Dos::disk_free() const {
  struct statvfs vfs {};
  if (::statvfs(drives_.root(drives_.current_drive()).c_str(), &vfs) != 0) return -1;
  return clamp32(static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize);
}

DosDate Dos::get_date() const {
  time_t now = ::time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  return DosDate{static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint16_t>(tm.tm_mon + 1),
                 static_cast<uint16_t>(tm.tm_mday), static_cast<uint16_t>(tm.tm_wday)};
}

DosTime Dos::get_time() const {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tm {};
  localtime_r(&ts.tv_sec, &tm);
  return DosTime{static_cast<uint16_t>(tm.tm_hour), static_cast<uint16_t>(tm.tm_min),
                 static_cast<uint16_t>(tm.tm_sec), static_cast<uint16_t>(ts.tv_nsec / 10000000)};
}

}  // namespace pc
