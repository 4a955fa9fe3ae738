/*
 * Runs a DOS directory search by building the complete result list in find_first and handing it
 * out one entry at a time through find_next. The pattern is split into directory and name, the
 * host directory is listed, and entries that pass both the name and attribute tests are stored in
 * the search record. Later changes to the directory therefore do not affect a search in progress.
 */
#include <sys/stat.h>

#include <climits>

#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"

namespace pc {

namespace {

constexpr size_t kMaxPath = 127;

DirEntry make_entry(const std::string& host_path, const std::string& host_name, const std::string& dos_name) {
  DirEntry e;
  e.name = dos_name;
  struct stat st {};
  // lstat is the fallback for a link whose target is gone. If both fail, the entry carries just
  // its name.
  if (::stat(host_path.c_str(), &st) != 0 && ::lstat(host_path.c_str(), &st) != 0) return e;
  if (S_ISDIR(st.st_mode)) {
    e.attr = dosattr::kDirectory;
  } else {
    e.attr = dosattr::kArchive;
    if (host_read_only(st)) e.attr |= dosattr::kReadOnly;
    // DOS sizes are signed 32-bit; a larger host file shows the largest.
    e.size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
  }
  // Host names starting with a dot show as hidden, except "." and ".." themselves.
  if (host_name.size() > 1 && host_name[0] == '.' && host_name != "..") e.attr |= dosattr::kHidden;
  e.time = pack_dos_time(static_cast<long long>(st.st_mtime));
  return e;
}

}  // namespace

int Dos::find_first(std::string_view pattern, uint8_t attr_mask, SearchRec& rec) {
  // Cleared before any early return, so find_next after a failed search cannot continue an older
  // list.
  rec.pending.reset();
  rec.next = 0;
  size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string_view::npos)
    cut = pattern.size() >= 2 && pattern[1] == ':' ? 1 : std::string_view::npos;
  std::string_view dir_part = cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut + 1);
  std::string_view name_part = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  if (name_part.empty()) return doserr::kPathNotFound;
  // A DOS call takes a path of at most 127 characters.
  if (pattern.size() > kMaxPath) return doserr::kPathNotFound;
  // A search for the volume label alone finds only the label, and host
  // directories have none.
  if (attr_mask == dosattr::kVolumeId) return doserr::kNoMoreFiles;

  ResolvedPath dir = drives_.resolve(dir_part);
  std::vector<HostEntry> entries;
  if (dir.error != 0 || !list_host_dir(dir.host_dir, entries)) return doserr::kPathNotFound;

  auto found = std::make_shared<std::vector<DirEntry>>();
  bool exact = !has_wildcards(name_part);
  std::string typed = dos_upper(name_part);
  auto consider = [&](const std::string& host_name, const std::string& dos_name) {
    // A name without wildcards may also match the host's own name, for files whose DOS name
    // differs from it.
    bool named = match_dos_wildcard(name_part, dos_name) || (exact && dos_upper(host_name) == typed);
    if (!named) return;
    std::string host_path = host_name == "." ? dir.host_dir : dir.host_dir + "/" + host_name;
    DirEntry e = make_entry(host_path, host_name, dos_name);
    if (!attr_matches(e.attr, attr_mask)) return;
    found->push_back(std::move(e));
  };
  // A subdirectory lists "." and ".." first; a drive's root has neither.
  if (dir.host_dir != drives_.root(dir.drive)) {
    consider(".", ".");
    consider("..", "..");
  }
  for (const HostEntry& e : entries) consider(e.host, e.dos);

  std::string fcb = dos_fcb_form(name_part);
  for (size_t i = 0; i < found->size(); ++i) {
    DirEntry& e = (*found)[i];
    // The fill bytes hold the drive counted from 1, the 11-character pattern, the mask and the
    // entry's position, low byte first: entry 300 is stored as 44, 1.
    e.fill[0] = static_cast<uint8_t>(dir.drive + 1);
    for (size_t k = 0; k < 11; ++k) e.fill[1 + k] = static_cast<uint8_t>(fcb[k]);
    e.fill[12] = attr_mask;
    e.fill[13] = static_cast<uint8_t>(i + 1);
    e.fill[14] = static_cast<uint8_t>((i + 1) >> 8);
  }
  rec.pending = std::move(found);
  return find_next(rec);
}

int Dos::find_next(SearchRec& rec) {
  if (!rec.pending || rec.next >= rec.pending->size()) return doserr::kNoMoreFiles;
  // Overwrites only the DirEntry part, so the list and the position survive for the next call.
  static_cast<DirEntry&>(rec) = (*rec.pending)[rec.next++];
  return 0;
}

}  // namespace pc
