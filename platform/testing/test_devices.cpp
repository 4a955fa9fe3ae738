#include "platform/testing/test_devices.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace pc::testing {

std::string test_device(const std::string& dir, TestDevice device) {
  const bool full = device == TestDevice::full;
  if (::geteuid() != 0) return full ? "/dev/full" : "/dev/null";
  std::string path = dir + (full ? "/full-device" : "/null-device");
  // A second call for the same folder finds the node the first one made.
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, full ? 7 : 3)) != 0 && errno != EEXIST)
    throw std::runtime_error("mknod " + path);
  return path;
}

}  // namespace pc::testing
