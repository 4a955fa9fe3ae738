#pragma once
#include <string>

namespace pc {

// Where a write to `path` lands once the symbolic links on its last part are
// followed.
//
// A link is followed only when it belongs to the user running the program or to
// the owner of the folder it lies in: the rule Linux itself applies in shared
// folders such as /tmp, here applied in every folder, so that a link someone
// else planted never sends the user's bytes to a file of its choosing (error
// EACCES). The folders on the way are the kernel's to resolve, as for any open.
struct LinkTarget {
  int error = 0;     // 0, EACCES (a link of someone else's), ELOOP, or what lstat said
  std::string path;  // the last path reached: not a link, or not there at all
  // The path is a process's open descriptor (/proc/self/fd/1, which /dev/stdout
  // names): it has no folder entry to replace and is written through as it is.
  bool open_descriptor = false;
};
[[nodiscard]] LinkTarget follow_links(const std::string& path);

// The folder that holds `path` ("." for a bare name) and its last part.
std::string folder_of(const std::string& path);
std::string last_part_of(const std::string& path);

}  // namespace pc
