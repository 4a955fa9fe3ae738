/*
 * Only the first matching class counts, so an owner without the write bit is refused even where
 * others may write.
 */
#include "platform/files/read_only.h"

#include <unistd.h>

namespace pc {

bool host_read_only(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return false;
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) == 0;
  if (st.st_gid == ::getegid()) return (st.st_mode & S_IWGRP) == 0;
  return (st.st_mode & S_IWOTH) == 0;
}

}  // namespace pc
