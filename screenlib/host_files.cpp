/*
 * Resolves DOS names to host paths, then probes, reads or replaces the files behind them,
 * reporting failures as run-time error codes. The readers and the writer all go through host_path
 * first, so they agree on which existing entry a name means. An empty path is refused before any
 * file is touched. No state is kept between calls.
 */
#include "screenlib/host_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/runtime/runtime.h"

namespace screenlib::host {
namespace fs = std::filesystem;
namespace {

// Folds only A to Z, so the result does not depend on the locale; bytes above 127 must match
// exactly.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Callers must pass errno before another library call can change it. The fallback covers the codes
// not listed, so each caller decides what an unknown failure means.
uint16_t error_from_errno(int err, uint16_t fallback) {
  switch (err) {
    case ENOENT:
      return pc::rterr::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return pc::rterr::kAccessDenied;
    default:
      return fallback;
  }
}

}  // namespace

std::string host_path(std::string_view dos_name) {
  std::string name(dos_name);
  for (char& c : name)
    if (c == '\\') c = '/';
  // "C:\DATA\X.SCN" has become "/DATA/X.SCN" after this, while "C:X.SCN" gives "X.SCN", relative
  // to the working directory. A bare "C:" leaves an empty name.
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  fs::path p(name);
  std::error_code ec;
  // An exact match wins over the scan, so where two entries differ only in case the one typed is
  // used.
  if (name.empty() || fs::exists(p, ec)) return name;
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::string leaf = p.filename().string();
  // Only the last component is matched without regard to case; the directory must exist as typed.
  // The error_code forms make a missing or unreadable directory end the loop instead of throwing.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (same_ignoring_case(entry, leaf)) return (p.has_parent_path() ? dir / entry : fs::path(entry)).string();
  }
  return name;
}

bool can_read(std::string_view dos_name) {
  std::string path = host_path(dos_name);
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

uint16_t read_bytes(std::string_view dos_name, uint8_t* out, size_t max, size_t& got) {
  got = 0;
  std::string path = host_path(dos_name);
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return pc::rterr::kFileNotFound;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return error_from_errno(errno, pc::rterr::kFileNotFound);
  // A short read is no error: a 10-byte file with max 4000 gives got = 10 and code 0.
  got = std::fread(out, 1, max, f);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return failed ? pc::rterr::kDiskRead : 0;
}

uint16_t read_all(std::string_view dos_name, std::string& out) {
  out.clear();
  std::string path = host_path(dos_name);
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return pc::rterr::kFileNotFound;
  std::ifstream in(path, std::ios::binary);
  if (!in) return pc::rterr::kFileNotFound;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? pc::rterr::kDiskRead : 0;
}

uint16_t write_replacing(std::string_view dos_name, std::string_view content) {
  std::string path = host_path(dos_name);
  if (path.empty()) return pc::rterr::kFileNotFound;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return pc::rterr::kAccessDenied;
  // Being in the target's own directory keeps the rename on one file system.
  std::string temp = path + ".~tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return error_from_errno(errno, pc::rterr::kAccessDenied);
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // The call stands before the && so that it runs even after a failed write; the same order below
  // makes sure the file is closed. Buffered data may fail only at this point, for example on a
  // full disk.
  ok = (std::fflush(f) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    std::remove(temp.c_str());
    return pc::rterr::kDiskWrite;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    // Saved because remove may overwrite errno.
    int err = errno;
    std::remove(temp.c_str());
    return error_from_errno(err, pc::rterr::kDiskWrite);
  }
  return 0;
}

}  // namespace screenlib::host
