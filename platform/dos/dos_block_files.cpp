/*
 * Implements record-based access to block files on top of host descriptors, converting record
 * numbers and counts to bytes with the file's record size. Operations enter through io_begin,
 * which turns them away while a failure is pending, and leave through io_fail or io_end, where a
 * guarded file's failure becomes a run-time error. The file position is kept by the host
 * descriptor alone, so reads, writes and seeks all move the same one.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"

namespace pc {

void Dos::reset(BlockFile& f, uint16_t record_size) {
  if (!io_begin(f)) return;
  if (f.mode != FileMode::closed) release(f);
  // A size of 0 becomes 128, because the other operations divide byte counts by it.
  f.record_size = record_size == 0 ? 128 : record_size;
  f.device = FileDevice::disk;
  // open_disk has already reported its failure, so only the successful path goes on to io_end.
  if (!open_disk(f, FileMode::inout, false, false)) return;
  io_end(f);
}

void Dos::rewrite(BlockFile& f, uint16_t record_size) {
  if (!io_begin(f)) return;
  if (f.mode != FileMode::closed) release(f);
  f.record_size = record_size == 0 ? 128 : record_size;
  f.device = FileDevice::disk;
  if (!open_disk(f, FileMode::inout, true, true)) return;
  io_end(f);
}

size_t Dos::block_read(BlockFile& f, void* buffer, size_t count, size_t* moved) {
  if (moved != nullptr) *moved = 0;
  if (!io_begin(f)) return 0;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return 0;
  }
  size_t want = count * f.record_size;
  size_t got = 0;
  auto* out = static_cast<char*>(buffer);
  while (got < want) {
    ssize_t n = ::read(f.fd, out + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    // A read error counts as nothing moved, even if earlier passes of the loop filled part of the
    // buffer; `moved` keeps its initial 0.
    if (n < 0) {
      io_fail(f, rterr::kDiskRead);
      return 0;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // Only whole records move: a partial one at the end stays unread.
  size_t records = got / f.record_size;
  // With 128-byte records, 300 bytes read give 2 records, and the position steps back 44 bytes to
  // the start of the partial one.
  if (got % f.record_size != 0) ::lseek(f.fd, -static_cast<off_t>(got % f.record_size), SEEK_CUR);
  if (moved != nullptr) {
    *moved = records;
  } else if (records < count) {
    io_fail(f, rterr::kDiskRead);
    return records;
  }
  io_end(f);
  return records;
}

size_t Dos::block_write(BlockFile& f, const void* buffer, size_t count, size_t* moved) {
  if (moved != nullptr) *moved = 0;
  if (!io_begin(f)) return 0;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return 0;
  }
  // open_disk falls back to input mode for a read-only file, so the refusal to write comes here
  // and not at reset.
  if (f.mode == FileMode::input) {
    io_fail(f, rterr::kAccessDenied);
    return 0;
  }
  size_t want = count * f.record_size;
  size_t done = 0;
  bool failed = false;
  bool full = false;
  const auto* in = static_cast<const char*>(buffer);
  while (done < want) {
    ssize_t n = ::write(f.fd, in + done, want - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      full = n == 0 || errno == ENOSPC || errno == EDQUOT;
      failed = !full;
      break;
    }
    done += static_cast<size_t>(n);
  }
  size_t records = done / f.record_size;
  // Set before the failure test, so the caller learns how many whole records went out even when
  // the write failed.
  if (moved != nullptr) *moved = records;
  // A full disk moves fewer records; that is a failure only for a caller who
  // did not ask how many moved. Any other write error always is.
  if (failed || (moved == nullptr && records < count)) {
    io_fail(f, rterr::kDiskWrite);
    return records;
  }
  io_end(f);
  return records;
}

void Dos::seek(BlockFile& f, uint32_t record) {
  if (!io_begin(f)) return;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return;
  }
  // The record number is widened to off_t before the multiplication; otherwise the product would
  // be formed in 32 bits and could wrap.
  if (::lseek(f.fd, static_cast<off_t>(record) * f.record_size, SEEK_SET) < 0) {
    io_fail(f, rterr::kDiskRead);
    return;
  }
  io_end(f);
}

int32_t Dos::file_size(BlockFile& f) {
  if (!io_begin(f)) return 0;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return 0;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) {
    io_fail(f, rterr::kDiskRead);
    return 0;
  }
  io_end(f);
  // The division drops a partial last record: 300 bytes in 128-byte records count as 2.
  return static_cast<int32_t>(st.st_size / f.record_size);
}

int32_t Dos::file_pos(BlockFile& f) {
  if (!io_begin(f)) return 0;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return 0;
  }
  off_t at = ::lseek(f.fd, 0, SEEK_CUR);
  io_end(f);
  return static_cast<int32_t>(at / f.record_size);
}

bool Dos::eof(BlockFile& f) {
  if (!io_begin(f)) return true;
  if (f.mode == FileMode::closed) {
    io_fail(f, rterr::kNotOpen);
    return true;
  }
  struct stat st {};
  off_t at = ::lseek(f.fd, 0, SEEK_CUR);
  // A position beyond the last byte, which a seek can produce, also counts as the end, as does a
  // file whose size cannot be read.
  bool end = ::fstat(f.fd, &st) != 0 || at >= st.st_size;
  io_end(f);
  return end;
}

}  // namespace pc
