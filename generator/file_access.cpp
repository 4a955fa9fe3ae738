/*
 * Reads the start of a file and writes whole files through the DOS layer, returning an error text
 * that is empty on success. Errors stay pending in the runtime, so each function clears old ones,
 * makes several calls and then collects the code with io_result. A write goes to a temporary file
 * beside the target, which replaces it only after writing and closing succeeded.
 */
#include "generator/file_access.h"

#include "platform/dos/dos.h"
#include "platform/runtime/runtime.h"

namespace generator {
namespace {

// ORDERS.Fld is written as ORDERS.$Fl first, STOCK.Pas as STOCK.$Pa: the same
// directory, a name no designer file has, and one of its own for each target.
std::string TempNameBeside(std::string_view name) {
  // The dot is looked for after the last separator, so one in a directory name does not count:
  // A.B\STOCK has no extension here and gets .$$$ appended.
  std::size_t leaf = name.find_last_of("\\/:");
  leaf = leaf == std::string_view::npos ? 0 : leaf + 1;
  const std::size_t dot = name.find('.', leaf);
  if (dot == std::string_view::npos) return std::string(name) + ".$$$";
  const std::string_view ext = name.substr(dot + 1, 2);
  return std::string(name.substr(0, dot)) + ".$" + std::string(ext);
}

}  // namespace

std::string DosErrorText(std::uint16_t code) {
  switch (code) {
    case pc::rterr::kFileNotFound: return "File not found";
    case pc::rterr::kPathNotFound: return "Path not found";
    case pc::rterr::kTooManyFiles: return "Too many open files";
    case pc::rterr::kAccessDenied: return "Access denied";
    case pc::rterr::kInvalidDrive: return "Invalid drive";
    case pc::rterr::kDiskRead: return "Disk read error";
    case pc::rterr::kDiskWrite: return "Disk write error";
    default: return "DOS error " + std::to_string(code);
  }
}

std::string ReadFileStart(pc::Dos& dos, pc::Runtime& runtime, std::string_view name, std::size_t size,
                          std::vector<std::uint8_t>& bytes, std::uint16_t* dos_error) {
  if (dos_error != nullptr) *dos_error = 0;
  runtime.clear_io_error();
  pc::BlockFile f(false);
  dos.assign(f, name);
  dos.reset(f, 1);
  // Reading into a separate buffer leaves the caller's bytes unchanged on failure.
  std::vector<std::uint8_t> buffer(size);
  std::size_t moved = 0;
  dos.block_read(f, buffer.data(), size, &moved);
  std::uint16_t code = runtime.io_result();
  if (code != 0) {
    if (f.mode != pc::FileMode::closed) dos.close(f);
    runtime.clear_io_error();
  } else {
    dos.close(f);
    code = runtime.io_result();
  }
  if (code != 0) {
    if (dos_error != nullptr) *dos_error = code;
    return DosErrorText(code);
  }
  // This is no DOS error, so dos_error stays 0 and the caller can tell a short file from a missing
  // one.
  if (moved < size) return "File too short";
  bytes = std::move(buffer);
  return {};
}

std::string WriteFileReplacing(pc::Dos& dos, pc::Runtime& runtime, std::string_view name,
                               std::string_view bytes) {
  runtime.clear_io_error();
  pc::BlockFile f(false);
  dos.assign(f, TempNameBeside(name));
  dos.rewrite(f, 1);
  std::size_t moved = 0;
  dos.block_write(f, bytes.data(), bytes.size(), &moved);
  // A short write without an error is turned into one, so that an incomplete file cannot replace
  // the target.
  if (runtime.pending_io() == 0 && moved < bytes.size()) runtime.set_io_error(pc::rterr::kDiskWrite);
  std::uint16_t code = runtime.io_result();
  if (f.mode != pc::FileMode::closed) dos.close(f);
  // Closing can fail too, but an earlier write error takes precedence.
  if (code == 0) code = runtime.io_result();
  if (code == 0) {
    dos.replace(f, name);
    code = runtime.io_result();
  }
  if (code != 0) {
    // The temporary file is of no use any more; the target was not touched.
    runtime.clear_io_error();
    dos.erase(f);
    runtime.clear_io_error();
    return DosErrorText(code);
  }
  return {};
}

}  // namespace generator
