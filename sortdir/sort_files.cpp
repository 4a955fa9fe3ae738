#include <utility>

#include "sortdir/sortdir.h"

namespace sortdir {

// A Shell sort by repeated exchange passes: at each gap, passes repeat until one
// exchanges nothing. Equal keys are never exchanged.
void SortFiles(SortDirState& state) {
  int count = state.EntryCount;
  for (int i = 1; i <= count; ++i) state.Order[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
  int gap = count;
  while (gap > 1) {
    gap /= 2;
    bool exchanged;
    do {
      exchanged = false;
      for (int j = 1; j <= count - gap; ++j) {
        uint16_t& a = state.Order[static_cast<size_t>(j)];
        uint16_t& b = state.Order[static_cast<size_t>(j + gap)];
        if (CompareEntries(state.Entries[a], state.Entries[b]) > 0) {
          std::swap(a, b);
          exchanged = true;
        }
      }
    } while (exchanged);
  }
}

}  // namespace sortdir
