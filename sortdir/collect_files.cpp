#include "sortdir/sortdir.h"

namespace sortdir {

// Read-only, hidden, system, directory and archive: everything but volume labels.
inline constexpr uint8_t kSearchMask = 0x37;

void CollectFiles(pc::Dos& dos, SortDirState& state) {
  pc::SearchRec rec;
  for (int found = dos.find_first(state.Pattern, kSearchMask, rec); found == 0; found = dos.find_next(rec)) {
    if (rec.name == "." || rec.name == "..") continue;
    if (state.EntryCount == kMaxEntries) {
      dos.write_stdout("** too many files **");
      return;
    }
    ++state.EntryCount;
    state.Entries[static_cast<size_t>(state.EntryCount)] = rec;
  }
}

}  // namespace sortdir
