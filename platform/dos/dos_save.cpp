#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/files/file_replace.h"

namespace pc {

namespace {

// The DOS error for what stopped a save on the host.
uint16_t save_error(int err) {
  switch (err) {
    // The file itself need not be there: what is missing lies on its way.
    case ENOENT:
    case ENOTDIR: return rterr::kPathNotFound;
    case EMFILE:
    case ENFILE: return rterr::kTooManyFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO: return rterr::kDiskWrite;
    // A FIFO that nobody reads, or whose reader went away.
    case ENXIO:
    case EPIPE: return rterr::kDeviceWriteFault;
    default: return rterr::kAccessDenied;
  }
}

}  // namespace

void Dos::save(DosFile& f, std::string_view bytes) {
  if (!io_begin(f)) return;
  if (f.mode != FileMode::closed) release(f);
  switch (device_of(f.name)) {
    case FileDevice::std_in:
    case FileDevice::std_out: write_stdout(bytes); break;
    case FileDevice::nul: break;
    case FileDevice::printer: {
      // One printout, unless the program has one going, which this joins.
      const bool printing = printer_fd_ >= 0;
      if (!open_printer()) {
        io_fail(f, rterr::kAccessDenied);
        return;
      }
      uint16_t error = write_printer(bytes);
      if (!printing) {
        uint16_t closing = close_printer(PrinterEnd::serving_keys);
        if (error == 0) error = closing;
      }
      if (error != 0) {
        io_fail(f, error);
        return;
      }
      break;
    }
    case FileDevice::disk: {
      if (open_files_ >= kMaxOpenFiles) {
        io_fail(f, rterr::kTooManyFiles);
        return;
      }
      ResolvedPath path = drives_.resolve(f.name);
      if (path.error != 0 || path.leaf.empty()) {
        io_fail(f, path.error != 0 ? path.error : rterr::kAccessDenied);
        return;
      }
      if (int err = replace_file(path.host_path(), bytes); err != 0) {
        io_fail(f, save_error(err));
        return;
      }
      break;
    }
  }
  io_end(f);
}

uint16_t Dos::save_file(std::string_view name, std::string_view bytes) {
  runtime_.clear_io_error();
  BlockFile f(false);
  assign(f, name);
  save(f, bytes);
  return runtime_.io_result();
}

}  // namespace pc
