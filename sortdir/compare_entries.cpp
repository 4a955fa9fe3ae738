/*
 * Orders directory entries by extension; the name part decides only between equal extensions, so
 * entries without one lead.
 */
#include "sortdir/sortdir.h"

namespace sortdir {

int CompareEntries(const pc::DirEntry& a, const pc::DirEntry& b) {
  std::string name_a, ext_a, name_b, ext_b;
  SplitName(a, name_a, ext_a);
  SplitName(b, name_b, ext_b);
  int by_ext = CompareStr(ext_a, ext_b);
  return by_ext != 0 ? by_ext : CompareStr(name_a, name_b);
}

}  // namespace sortdir
