/*
 * Packs directory entries and host times into the binary forms a DOS program reads, and decides
 * which entries a search mask lets through. The functions share no state and need no order of
 * calls; pack_dos_time alone depends on something outside its arguments, the host's time zone.
 */
#include <ctime>

#include "platform/dos/dos_find.h"

namespace pc {

std::array<uint8_t, kDirEntryBytes> encode_dir_entry(const DirEntry& entry) {
  std::array<uint8_t, kDirEntryBytes> out{};
  size_t at = 0;
  for (uint8_t b : entry.fill) out[at++] = b;
  out[at++] = entry.attr;
  for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(entry.time >> (8 * i));
  auto size = static_cast<uint32_t>(entry.size);
  for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(size >> (8 * i));
  size_t len = entry.name.size() < 12 ? entry.name.size() : 12;
  out[at++] = static_cast<uint8_t>(len);
  for (size_t i = 0; i < len; ++i) out[at + i] = static_cast<uint8_t>(entry.name[i]);
  return out;
}

bool attr_matches(uint8_t attr, uint8_t mask) {
  if (attr & dosattr::kVolumeId) return (mask & dosattr::kVolumeId) != 0;
  constexpr uint8_t kSpecial = dosattr::kHidden | dosattr::kSystem | dosattr::kDirectory;
  // What is left is a bit the entry has and the mask lacks: attribute 0x06 under mask 0x02 leaves
  // 0x04, so the entry is not found.
  return (attr & kSpecial & ~mask) == 0;
}

uint32_t pack_dos_time(long long unix_time) {
  auto t = static_cast<time_t>(unix_time);
  struct tm tm {};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  // DOS dates run from 1980 to 2107.
  if (year < 1980) return (1u << 5 | 1u) << 16;
  if (year > 2107) year = 2107;
  uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  // Five bits hold the seconds, so they are halved: 13:45:31 packs as 15 and reads back as 30.
  uint32_t time = static_cast<uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  return date << 16 | time;
}

}  // namespace pc
