/*
 * Turns DOS text files and the standard input into single lines, read character by character, and
 * gives no more lines from a file once a read error is noted.
 */
#include "assay/dos_lines.h"

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"

namespace assay {

bool DosTextLines::next_line(std::string& line) {
  if (error_ != 0) return false;
  bool end = dos_.eof(file_);
  // At a plain end of file e is 0, so error() lets the caller tell the end from a failure.
  if (uint16_t e = runtime_.io_result(); e != 0 || end) {
    error_ = e;
    return false;
  }
  line.clear();
  ++lines_;
  bool cut = false;
  for (;;) {
    int c = dos_.peek_char(file_);
    if (c < 0) break;  // the last line has no line end
    dos_.read_char(file_);
    if (c == '\r') {
      // Takes the LF only when it follows directly; after a lone CR the next character belongs to
      // the next line.
      if (dos_.peek_char(file_) == '\n') dos_.read_char(file_);
      break;
    }
    if (c == '\n') break;
    if (line.size() < kLongestLine)
      line += static_cast<char>(c);
    else
      cut = true;
  }
  error_ = runtime_.io_result();
  if (cut && cut_notice_) cut_notice_(lines_);
  return error_ == 0;
}

bool StandardInputLines::next_line(std::string& line) {
  if (!opened_) {
    // Set before the attempt, so opening is tried only once.
    opened_ = true;
    dos_.assign(file_, "");
    dos_.reset(file_);
    if (runtime_.io_result() != 0) return false;
  }
  return lines_.next_line(line);
}

std::string DosErrorText(uint16_t code) { return pc::dos_upper(pc::dos_error_words(code)); }

}  // namespace assay
