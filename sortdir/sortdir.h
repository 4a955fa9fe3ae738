#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace sortdir {

inline constexpr int kMaxEntries = 256;
inline constexpr size_t kMaxString = 255;  // STRING[255]
inline constexpr size_t kOutputBuffer = 4000;

// The program's state. Entries and Order are indexed 1 to 256 as the program
// counts; index 0 is never used. Sorting permutes Order, never the records.
struct SortDirState {
  std::array<pc::DirEntry, kMaxEntries + 1> Entries{};
  std::array<uint16_t, kMaxEntries + 1> Order{};
  int16_t EntryCount = 0;
  std::string Pattern;
  uint8_t ListDrive = 0;
  std::string CurDir;
};

// Completes a user's pattern into a search pattern ("sub" naming a directory
// becomes "SUB\*.*", "a:" becomes "A:*.*", "*" becomes "**.*").
void FixPattern(pc::Dos& dos, std::string& pattern);
// Fills Entries from the directory search of Pattern, "." and ".." left out.
void CollectFiles(pc::Dos& dos, SortDirState& state);
// NAME.EXT split at its first "." into at most 8 and 3 characters.
void SplitName(const pc::DirEntry& entry, std::string& name, std::string& ext);
// -1, 0 or +1, characters compared as signed bytes, a prefix before the longer string.
int CompareStr(const std::string& a, const std::string& b);
void UpperStr(std::string& text);
// By extension, then by name part.
int CompareEntries(const pc::DirEntry& a, const pc::DirEntry& b);
void SortFiles(SortDirState& state);
// The entries under their extension headings, then the summary.
void ListFiles(pc::Dos& dos, const SortDirState& state);
// The header up to the current directory: mark, date, time, mark.
void WriteDateTime(pc::Dos& dos);
// The disk figures of the current drive and the closing mark.
void WriteDiskFigures(pc::Dos& dos);
// The whole program, from the command line to the summary.
void RunSortDir(pc::Dos& dos, pc::Runtime& runtime, SortDirState& state);

}  // namespace sortdir
