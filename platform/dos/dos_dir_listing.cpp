/*
 * Reads host directories into sorted listings with DOS names and keeps the latest ones for reuse.
 * HostListings::get compares a stamp taken with stat against the kept one and, unless they match
 * and the entry is settled, has read_host_listing build a new listing. Listings are shared
 * pointers, so one a caller holds outlives its removal from the cache. Each listing makes its
 * lookup tables at its first find.
 */
#include "platform/dos/dos_dir_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/dos/dos_names.h"

namespace pc {

namespace {

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The coarsest steps in which a file system keeps a directory's times.
constexpr time_t kTimeStepSeconds = 2;

bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

// Folds each character before mixing it in, so that names CaseFreeEqual takes as equal share a
// hash, as unordered_map requires.
size_t HostListing::CaseFreeHash::operator()(std::string_view text) const {
  // FNV-1a in 64 bits, whatever the width of size_t (32 in the browser build).
  uint64_t h = 14695981039346656037ull;
  for (char c : text) h = (h ^ static_cast<unsigned char>(fold(c))) * 1099511628211ull;
  return static_cast<size_t>(h);
}

bool HostListing::CaseFreeEqual::operator()(std::string_view a, std::string_view b) const {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

// The keys are views of the strings in entries_, so the entries must not change or move once this
// has run.
void HostListing::index() const {
  indexed_ = true;
  by_dos_.reserve(entries_.size());
  by_host_.reserve(entries_.size());
  by_host_any_case_.reserve(entries_.size());
  // emplace keeps the first of equal keys: the first in listing order wins.
  for (const HostEntry& e : entries_) {
    by_dos_.emplace(e.dos, &e);
    by_host_.emplace(e.host, &e);
    by_host_any_case_.emplace(e.host, &e);
  }
}

const HostEntry* HostListing::find(std::string_view part) const {
  if (!indexed_) index();
  // by_dos_ compares exactly, hence the upper-casing; the two host tables take the part as typed.
  std::string upper = dos_upper(part);
  if (auto it = by_dos_.find(upper); it != by_dos_.end()) return it->second;
  if (auto it = by_host_.find(part); it != by_host_.end()) return it->second;
  if (auto it = by_host_any_case_.find(part); it != by_host_any_case_.end()) return it->second;
  return nullptr;
}

std::shared_ptr<const HostListing> read_host_listing(const std::string& host_dir) {
  DIR* dir = ::opendir(host_dir.c_str());
  if (dir == nullptr) return nullptr;
  std::vector<std::string> names;
  while (dirent* d = ::readdir(dir)) {
    std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  ::closedir(dir);
  // readdir promises no order. Sorting first keeps the aliases, and the entry that wins among
  // equal keys, the same on every run.
  std::sort(names.begin(), names.end());
  std::vector<std::string> dos = assign_dos_names(names);
  std::vector<HostEntry> entries;
  entries.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) entries.push_back({std::move(names[i]), std::move(dos[i])});
  return std::make_shared<const HostListing>(std::move(entries));
}

bool HostListings::Stamp::operator==(const Stamp& o) const {
  return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
         modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
         changed.tv_nsec == o.changed.tv_nsec && size == o.size;
}

timespec HostListings::host_wall_clock() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

std::shared_ptr<const HostListing> HostListings::get(const std::string& host_dir) {
  // The time is taken, and the directory looked at, before it is read: a
  // change while it is read then shows in the next look.
  timespec now = clock_();
  struct stat st {};
  if (::stat(host_dir.c_str(), &st) != 0) return nullptr;
  Stamp stamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, st.st_size};

  ++uses_;
  auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.host_dir == host_dir; });
  if (kept != kept_.end() && kept->settled && kept->stamp == stamp) {
    kept->last_use = uses_;
    return kept->listing;
  }
  std::shared_ptr<const HostListing> listing = read_host_listing(host_dir);
  if (!listing) return nullptr;
  // A stale entry for this directory is overwritten in place, so one directory never fills two
  // slots.
  if (kept == kept_.end()) {
    if (kept_.size() < kKept) {
      kept = kept_.emplace(kept_.end());
    } else {
      kept = std::min_element(kept_.begin(), kept_.end(),
                              [](const Kept& a, const Kept& b) { return a.last_use < b.last_use; });
    }
  }
  // Looked at at 102.0 s, a directory changed at 100.5 is not before 100.0, so the next get reads
  // it again; looked at at 103.0 the limit is 101.0 and the entry is settled.
  timespec trusted_before = now;
  trusted_before.tv_sec -= kTimeStepSeconds;
  *kept =
      Kept{host_dir, stamp, before(stamp.modified, trusted_before) && before(stamp.changed, trusted_before),
           listing, uses_};
  return listing;
}

}  // namespace pc
