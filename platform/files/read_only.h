#pragma once
#include <sys/stat.h>

namespace pc {

// A file is read-only when the permission bit that applies to the user (owner,
// group or other) forbids writing, also for root, so that a read-only file stays
// read-only for everyone, as on DOS. Directories are never read-only: programs
// take "attribute exactly 0x10" to mean "a directory".
bool host_read_only(const struct stat& st);

}  // namespace pc
