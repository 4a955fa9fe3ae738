/*
 * Supplies lines to the reader from DOS files and the standard input, and puts DOS error numbers
 * into words. A false return means no more lines; for a file, error() then tells a failure from a
 * plain end.
 */
#include "assay/dos_lines.h"

namespace assay {

bool DosTextLines::next_line(std::string& line) {
  if (error_ != 0) return false;
  bool end = dos_.eof(file_);
  if (uint16_t e = runtime_.io_result(); e != 0 || end) {
    error_ = e;
    return false;
  }
  line.clear();
  for (;;) {
    int c = dos_.peek_char(file_);
    if (c < 0) break;  // the last line has no line end
    dos_.read_char(file_);
    if (c == '\r') {
      // Takes CR LF as one line end; otherwise the LF would give an extra empty line.
      if (dos_.peek_char(file_) == '\n') dos_.read_char(file_);
      break;
    }
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  // An error partway through drops the partial line, since the result is then false.
  error_ = runtime_.io_result();
  return error_ == 0;
}

bool StandardInputLines::next_line(std::string& line) {
  if (!opened_) {
    // Set before the attempt, so a failed open is not tried again.
    opened_ = true;
    dos_.assign(file_, "");
    dos_.reset(file_);
    if (runtime_.io_result() != 0) return false;
  }
  return lines_.next_line(line);
}

std::string DosErrorText(uint16_t code) {
  switch (code) {
    case pc::rterr::kFileNotFound: return "FILE NOT FOUND";
    case pc::rterr::kPathNotFound: return "PATH NOT FOUND";
    case pc::rterr::kTooManyFiles: return "TOO MANY OPEN FILES";
    case pc::rterr::kAccessDenied: return "ACCESS DENIED";
    case pc::rterr::kDiskRead: return "DISK READ ERROR";
    case pc::rterr::kDiskWrite: return "DISK WRITE ERROR (DISK FULL?)";
    case pc::rterr::kDeviceWriteFault: return "DEVICE WRITE FAULT";
    default: return "DOS ERROR " + std::to_string(code);
  }
}

}  // namespace assay
