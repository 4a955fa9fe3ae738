#include "sortdir/sortdir.h"

namespace sortdir {

namespace {
constexpr char kExtOpen = static_cast<char>(174);
constexpr char kExtClose = static_cast<char>(175);
}  // namespace

void ListFiles(pc::Dos& dos, const SortDirState& state) {
  // The total wraps at 32 bits as the system's long integer does.
  uint32_t total = 0;
  std::string last_ext(3, '\0');  // no real extension equals it
  int file_count = 0;
  std::string out;
  for (int i = 1; i <= state.EntryCount; ++i) {
    const pc::DirEntry& entry = state.Entries[state.Order[static_cast<size_t>(i)]];
    total += static_cast<uint32_t>(entry.size);
    std::string name, ext;
    SplitName(entry, name, ext);
    if (!ext.empty() && ext != last_ext) {
      last_ext = ext;
      out += kExtOpen;
      out += ext;
      out += kExtClose;
    }
    if ((entry.attr & pc::dosattr::kDirectory) == 0) ++file_count;
    out += name;
    out += ' ';
  }
// GCC 12 takes the copy inside std::string's insert at the front for one that
// may overlap (-Wrestrict, a false positive of its optimiser); it is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  if (file_count != 0)
    out += "(" + std::to_string(total >> 10) + "K in " + std::to_string(file_count) + " files)";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  dos.write_stdout(out);
}

}  // namespace sortdir
