#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pc {

// One entry of a host directory as DOS sees it.
struct HostEntry {
  std::string host;  // the host's own name
  std::string dos;   // NAME.EXT, an alias when the host name does not fit
};

// The entries of one host directory (without "." and ".."), in the order of
// their host names so that aliases come out the same on every run, each with
// its DOS name. It never changes once made.
class HostListing {
 public:
  explicit HostListing(std::vector<HostEntry> entries) : entries_(std::move(entries)) {}
  // The index points into the entries: a copy would point into the original.
  HostListing(const HostListing&) = delete;
  HostListing& operator=(const HostListing&) = delete;

  const std::vector<HostEntry>& entries() const { return entries_; }

  // The entry a part typed by the user names: the one with that DOS name,
  // else the one with that host name exactly, else the first whose host name
  // is that one in any case. nullptr when there is none.
  const HostEntry* find(std::string_view part) const;

 private:
  // Letters a-z taken as A-Z, as DOS takes them.
  struct CaseFreeHash {
    size_t operator()(std::string_view text) const;
  };
  struct CaseFreeEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  void index() const;

  std::vector<HostEntry> entries_;
  // Made at the first find: a large directory is then looked in at the cost
  // of a hash, not of a pass over its names.
  mutable bool indexed_ = false;
  mutable std::unordered_map<std::string_view, const HostEntry*> by_dos_;
  mutable std::unordered_map<std::string_view, const HostEntry*> by_host_;
  mutable std::unordered_map<std::string_view, const HostEntry*, CaseFreeHash, CaseFreeEqual>
      by_host_any_case_;
};

// Reads a host directory and gives its entries their DOS names; nullptr when
// the directory cannot be read.
std::shared_ptr<const HostListing> read_host_listing(const std::string& host_dir);

// The listings of the directories looked at lately. A directory is read again
// only when it may have changed: its device, inode, modification and change
// times (to the nanosecond) or size differ from when it was read, or it was
// changed so shortly before it was read that a later change could have left
// those the same (file systems keep times in steps of up to two seconds).
// Aliases depend on every name of a directory, so without this every path
// looked up in a large one would read and alias it whole again.
class HostListings {
 public:
  // The clock the directories' times are compared with (the host's, unless a
  // test sets its own).
  using WallClock = timespec (*)();
  explicit HostListings(WallClock clock = host_wall_clock) : clock_(clock) {}

  std::shared_ptr<const HostListing> get(const std::string& host_dir);

  static timespec host_wall_clock();

  // Directories kept at once; the one used longest ago goes first.
  static constexpr size_t kKept = 16;

 private:
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    off_t size = 0;
    bool operator==(const Stamp& o) const;
  };
  struct Kept {
    std::string host_dir;
    Stamp stamp;
    bool settled = false;  // changed long enough before it was read to be trusted
    std::shared_ptr<const HostListing> listing;
    uint64_t last_use = 0;
  };

  WallClock clock_;
  std::vector<Kept> kept_;
  uint64_t uses_ = 0;
};

}  // namespace pc
