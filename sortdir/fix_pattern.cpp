/*
 * Upper-cases a typed pattern and completes it by the first rule that fits: an existing directory,
 * a bare drive or single character, then a last component without a dot.
 */
#include "platform/dos/dos_names.h"
#include "sortdir/sortdir.h"

namespace sortdir {

namespace {
void append_bounded(std::string& pattern, const char* tail) {
  pattern += tail;
  if (pattern.size() > kMaxString) pattern.resize(kMaxString);
}
}  // namespace

void FixPattern(pc::Dos& dos, std::string& pattern) {
  if (pattern.empty()) return;
  UpperStr(pattern);
  if (!pc::has_wildcards(pattern)) {
    pc::SearchRec rec;
    // A search for directories also returns ordinary files, so the attribute found is checked too.
    if (dos.find_first(pattern, pc::dosattr::kDirectory, rec) == 0 && rec.attr == pc::dosattr::kDirectory) {
      append_bounded(pattern, "\\*.*");
      return;
    }
  }
  if (pattern.size() == 1 || (pattern.size() == 2 && pattern[1] == ':')) {
    append_bounded(pattern, "*.*");
    return;
  }
  size_t slash = pattern.rfind('\\');
  std::string last = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (last.find('.') == std::string::npos) append_bounded(pattern, "*.*");
}

}  // namespace sortdir
