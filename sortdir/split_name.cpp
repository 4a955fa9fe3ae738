/*
 * Cuts a name at its first dot: "A.B.C" gives "A" and "B.C"; without a dot the extension is empty.
 */
#include "sortdir/sortdir.h"

namespace sortdir {

void SplitName(const pc::DirEntry& entry, std::string& name, std::string& ext) {
  size_t dot = entry.name.find('.');
  name = entry.name.substr(0, dot).substr(0, 8);
  ext = dot == std::string::npos ? std::string{} : entry.name.substr(dot + 1, 3);
}

}  // namespace sortdir
