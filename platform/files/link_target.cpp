/*
 * Walks the symbolic links on a path's last part one at a time, keeping the place reached in
 * `target.path`. The walk ends at a missing name, an entry that is no link, a link in /proc, or an
 * error. The two path helpers work on the text alone.
 */
#include "platform/files/link_target.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string last_part_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

LinkTarget follow_links(const std::string& path) {
  // The kernel's own limit on links in one lookup.
  constexpr int kMostLinks = 40;
  LinkTarget target;
  target.path = path;
  for (int links = 0;; ++links) {
    struct stat entry {};
    if (::lstat(target.path.c_str(), &entry) != 0) {
      // Not there: a new file is made under this name (or its folder is missing,
      // which the write finds out).
      if (errno != ENOENT) target.error = errno;
      return target;
    }
    if (!S_ISLNK(entry.st_mode)) return target;
    // Forty links are followed; a forty-first gives ELOOP, which also ends a link to itself.
    if (links == kMostLinks) {
      target.error = ELOOP;
      return target;
    }
    const std::string folder = folder_of(target.path);
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
      target.open_descriptor = true;
      return target;
    }
    struct stat holder {};
    if (::stat(folder.c_str(), &holder) != 0) {
      target.error = errno;
      return target;
    }
    if (entry.st_uid != ::geteuid() && entry.st_uid != holder.st_uid) {
      target.error = EACCES;
      return target;
    }
    char text[4096];
    ssize_t n = ::readlink(target.path.c_str(), text, sizeof text);
    // A full buffer may hold a cut-off name, so it counts as too long.
    if (n < 0 || static_cast<size_t>(n) == sizeof text) {
      target.error = n < 0 ? errno : ENAMETOOLONG;
      return target;
    }
    std::string next(text, static_cast<size_t>(n));
    // A relative link starts from its own folder: "real" in /a/T leads to /a/real.
    target.path = next.starts_with('/') ? next : folder + "/" + next;
  }
}

}  // namespace pc
