#pragma once
#include <string>
#include <string_view>

namespace pc {

// Puts `bytes` in the place of the file at `path` (a host path) so that the file
// is at every moment either the old one whole or the new one whole, for a reader,
// for a process killed on the way and for a power cut. Returns 0 or the errno
// that stopped it; on failure the old file is as it was and nothing is left
// beside it.
//
// - A regular file, or a name not yet there: the bytes go into a scratch file of
//   this save's own in the same folder, named "<name>.saving-<pid>-<six letters>"
//   and created exclusively (never an existing file, never through a link), then
//   synced to the disk, renamed over the target, and the folder synced. The
//   scratch file gets the old file's permissions (and owner, where that may be
//   given). A save cut off by a kill leaves at most that scratch file, never
//   reused: the target is whole.
// - A symbolic link on the last part is followed under follow_links' rule (a
//   link of the user's own, or of the folder's owner): the file it names gets the
//   new contents and the link stays. Any other link is EACCES.
// - A device, a FIFO, a socket, or an open descriptor (/dev/stdout) is written in
//   place, from its start (a regular file behind a descriptor: at its end). A FIFO
//   that nobody reads is ENXIO at once, rather than a wait without end.
// - A read-only file (host_read_only: root included) is EACCES; a directory EISDIR.
//
// A write beyond the process's file-size limit must fail with EFBIG instead of
// killing it: the caller's process ignores SIGXFSZ.
[[nodiscard]] int replace_file(const std::string& path, std::string_view bytes);

// What the scratch files of replace_file carry after the target's name.
inline constexpr std::string_view kScratchMark = ".saving-";

}  // namespace pc
