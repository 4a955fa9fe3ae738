#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace pc {

// Attribute bits of a directory entry.
namespace dosattr {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolumeId = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
inline constexpr uint8_t kAnyFile = 0x3F;
}  // namespace dosattr

// DOS error codes of the directory search.
namespace doserr {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kNoMoreFiles = 18;
}  // namespace doserr

// One entry as find-first / find-next return it. The 21 bytes of search state are
// the service's own; here they carry the attribute mask, the pattern in its 8+3
// form and the place in the listing, and nothing reads them back.
struct DirEntry {
  std::array<uint8_t, 21> fill{};
  uint8_t attr = 0;
  uint32_t time = 0;  // packed: date in the high word, time in the low word
  int32_t size = 0;
  std::string name;  // NAME.EXT, at most 12 characters
};

inline constexpr size_t kDirEntryBytes = 43;

// The entry in its 43-byte memory layout: search state, attribute, time and size
// little-endian, then the name as a length byte and 12 characters (zero-padded).
std::array<uint8_t, kDirEntryBytes> encode_dir_entry(const DirEntry& entry);

// What a search found when it began: the names that match, in the order the
// host directory lists them. Their attributes, sizes and times are looked up
// as find-next reaches them, so a search that stops early (a lister keeping the
// first 256) costs no look at the rest.
struct PendingSearch;

// A search in progress: a copy goes on from the same place on its own.
struct SearchRec : DirEntry {
  std::shared_ptr<const PendingSearch> pending;
  size_t next = 0;   // the next of the names to look at
  size_t found = 0;  // entries given so far
};

// Whether an entry with attribute `attr` is found by a search with `mask`: normal
// files (read-only and archive bits only) always, hidden, system and directory
// entries only when the mask asks for them, volume labels only with 0x08.
bool attr_matches(uint8_t attr, uint8_t mask);

// The packed DOS date and time of a host time, in local time.
uint32_t pack_dos_time(long long unix_time);

}  // namespace pc
