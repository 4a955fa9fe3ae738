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

struct PendingSearch {
  std::string host_dir;
  int drive = 0;
  uint8_t attr_mask = 0;
  std::string fcb;  // the pattern in its 8+3 form
  // Keeps alive the entries `names` points into.
  std::shared_ptr<const HostListing> listing;
  std::vector<const HostEntry*> names;
};

int Dos::find_first(std::string_view pattern, uint8_t attr_mask, SearchRec& rec) {
  rec.pending.reset();
  rec.next = 0;
  rec.found = 0;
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
  std::shared_ptr<const HostListing> listing = dir.error == 0 ? drives_.listing(dir.host_dir) : nullptr;
  if (!listing) return doserr::kPathNotFound;

  auto search = std::make_shared<PendingSearch>();
  search->host_dir = dir.host_dir;
  search->drive = dir.drive;
  search->attr_mask = attr_mask;
  search->fcb = dos_fcb_form(name_part);
  search->listing = listing;
  // A subdirectory lists "." and ".." first; a drive's root has neither.
  static const HostEntry kDot{".", "."};
  static const HostEntry kDotDot{"..", ".."};
  auto consider = [&](const HostEntry& e) {
    if (match_dos_wildcard(name_part, e.dos)) search->names.push_back(&e);
  };
  if (dir.host_dir != drives_.root(dir.drive)) {
    consider(kDot);
    consider(kDotDot);
  }
  for (const HostEntry& e : listing->entries()) consider(e);
  // A name without wildcards that is no DOS name of the directory is the
  // entry that opening it would open: a host name, exactly or in any case.
  if (search->names.empty() && !has_wildcards(name_part)) {
    if (const HostEntry* e = listing->find(name_part)) search->names.push_back(e);
  }
  rec.pending = std::move(search);
  return find_next(rec);
}

int Dos::find_next(SearchRec& rec) {
  if (!rec.pending) return doserr::kNoMoreFiles;
  const PendingSearch& search = *rec.pending;
  while (rec.next < search.names.size()) {
    const HostEntry& name = *search.names[rec.next++];
    std::string host_path = name.host == "." ? search.host_dir : search.host_dir + "/" + name.host;
    DirEntry e = make_entry(host_path, name.host, name.dos);
    if (!attr_matches(e.attr, search.attr_mask)) continue;
    ++rec.found;
    e.fill[0] = static_cast<uint8_t>(search.drive + 1);
    for (size_t k = 0; k < 11; ++k) e.fill[1 + k] = static_cast<uint8_t>(search.fcb[k]);
    e.fill[12] = search.attr_mask;
    e.fill[13] = static_cast<uint8_t>(rec.found);
    e.fill[14] = static_cast<uint8_t>(rec.found >> 8);
    static_cast<DirEntry&>(rec) = std::move(e);
    return 0;
  }
  return doserr::kNoMoreFiles;
}

}  // namespace pc
