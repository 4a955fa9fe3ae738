#pragma once
#include <string>

namespace pc::testing {

enum class TestDevice { null, full };

// A character device for a test to write to: the null device, or the full one
// (every write fails with "no space"). Run as root, a device node of its own,
// made in `dir` (once: a second call finds it), so that a save that wrongly replaces its target replaces only
// that node and never the system's; otherwise /dev/null or /dev/full, which
// nobody but root can replace.
std::string test_device(const std::string& dir, TestDevice device);

}  // namespace pc::testing
