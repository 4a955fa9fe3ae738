#include "sortdir/sortdir.h"

namespace sortdir {

int CompareStr(const std::string& a, const std::string& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Signed bytes: codes 128 to 255 order before 0 to 127.
    auto x = static_cast<int8_t>(a[i]);
    auto y = static_cast<int8_t>(b[i]);
    if (x < y) return -1;
    if (x > y) return 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace sortdir
