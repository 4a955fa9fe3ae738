#pragma once
#include <string>

namespace pc {

// Opens the file at `path` (a host path) for appending, making it when it is not
// there, under the rules replace_file keeps: a link on the last part is followed
// only under follow_links' rule (EACCES otherwise), and a read-only file is
// EACCES, root included. A device, a FIFO or a descriptor (/dev/stdout) is opened
// as it is. Returns the descriptor (close-on-exec), or -1 with errno set.
[[nodiscard]] int open_for_append(const std::string& path);

}  // namespace pc
