#pragma once
#include <sys/stat.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_config.h"
#include "platform/dos/dos_dir_listing.h"
#include "platform/files/read_only.h"

namespace pc {

// What a DOS path names on the host.
struct ResolvedPath {
  uint16_t error = 0;    // 0, or 3 (path not found: unmapped drive, missing directory)
  int drive = 0;         // 0 for A
  std::string host_dir;  // the host directory that holds the last part
  std::string leaf;      // the last part's host name ("" when the path names a directory itself)
  std::string dos_leaf;  // the last part as DOS shows it (alias or typed, upper-cased)
  bool exists = false;   // the last part was found in host_dir
  std::string host_path() const;
};

// Drive letters to host directories, and the current directory of each drive.
// C: is the host's root unless a setting maps it; other letters exist only when
// mapped. The current drive is C:, its current directory the host's working
// directory when that lies under C:'s root (else C:'s root); every other drive's
// current directory is its root. A working directory that has been removed
// stays the current directory: names in it are not found (path not found), and
// nothing falls back to the root.
class DriveMap {
 public:
  explicit DriveMap(const DosConfig& config);

  int current_drive() const { return 2; }
  bool drive_exists(int drive) const;
  const std::string& root(int drive) const { return roots_[static_cast<size_t>(drive)]; }

  // A DOS path ("\" or "/" between parts, an optional drive letter, "." and "..")
  // looked up part by part, case-insensitively, against the DOS names of each
  // host directory and then against the host names themselves. The last part
  // need not exist: a new file gets the name as typed.
  ResolvedPath resolve(std::string_view dos_path) const;

  // "C:\WORK\SUB" for drive 0 (current), 1 (A), ...; "B:\" alone for a drive that
  // cannot be read.
  std::string current_dir(int drive) const;

  // The entries of a host directory with their DOS names; nullptr when it
  // cannot be read.
  std::shared_ptr<const HostListing> listing(const std::string& host_dir) const {
    return listings_.get(host_dir);
  }

 private:
  std::array<std::string, 26> roots_;
  // Host names of the parts of the current directory of C: under its root.
  std::vector<std::string> cwd_parts_;
  // The host could not say where the working directory is (removed, and no
  // name left for it): names relative to it are not found.
  bool cwd_unknown_ = false;
  // Kept listings only spare reading a directory again; no answer depends on
  // whether one is kept, so they change under a const lookup.
  mutable HostListings listings_;
};

}  // namespace pc
