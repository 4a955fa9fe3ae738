#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "assay/input_reader.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace assay {

// The lines of a DOS text file open for reading (unguarded): CR LF, a lone LF or
// a lone CR ends a line, Ctrl-Z or the end of the file ends the lines. A read
// error ends them too, and is kept for the caller.
//
// A line keeps at most kLongestLine characters, as a DOS string read does; the
// rest of it is read and skipped, so that no line, however long, is held whole.
class DosTextLines : public LineSource {
 public:
  static constexpr size_t kLongestLine = 255;
  DosTextLines(pc::Dos& dos, pc::Runtime& runtime, pc::TextFile& file)
      : dos_(dos), runtime_(runtime), file_(file) {}
  bool next_line(std::string& line) override;
  uint16_t error() const { return error_; }
  // Told the number of each line that was cut, counted from 1.
  void set_cut_notice(std::function<void(int line_number)> notice) { cut_notice_ = std::move(notice); }

 private:
  pc::Dos& dos_;
  pc::Runtime& runtime_;
  pc::TextFile& file_;
  uint16_t error_ = 0;
  int lines_ = 0;
  std::function<void(int)> cut_notice_;
};

// The standard input, which follows redirection; opened at its first line.
class StandardInputLines : public LineSource {
 public:
  StandardInputLines(pc::Dos& dos, pc::Runtime& runtime) : dos_(dos), runtime_(runtime) {}
  bool next_line(std::string& line) override;
  void set_cut_notice(std::function<void(int line_number)> notice) {
    lines_.set_cut_notice(std::move(notice));
  }

 private:
  pc::Dos& dos_;
  pc::Runtime& runtime_;
  pc::TextFile file_{false};
  DosTextLines lines_{dos_, runtime_, file_};
  bool opened_ = false;
};

// The keyboard: the console's line input, with echo, Backspace and Enter.
class KeyboardLines : public LineSource {
 public:
  explicit KeyboardLines(pc::Console& console) : console_(console) {}
  bool next_line(std::string& line) override {
    line = console_.read_line(126);
    return true;
  }

 private:
  pc::Console& console_;
};

// What a DOS error number means (dos_error_words), in the program's capitals.
std::string DosErrorText(uint16_t code);

}  // namespace assay
