#pragma once
#include <cstdint>
#include <string>

#include "assay/input_reader.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace assay {

// The lines of a DOS text file open for reading (unguarded): CR LF, a lone LF or
// a lone CR ends a line, Ctrl-Z or the end of the file ends the lines. A read
// error ends them too, and is kept for the caller.
class DosTextLines : public LineSource {
 public:
  DosTextLines(pc::Dos& dos, pc::Runtime& runtime, pc::TextFile& file)
      : dos_(dos), runtime_(runtime), file_(file) {}
  bool next_line(std::string& line) override;
  uint16_t error() const { return error_; }

 private:
  pc::Dos& dos_;
  pc::Runtime& runtime_;
  pc::TextFile& file_;
  uint16_t error_ = 0;
};

// The standard input, which follows redirection; opened at its first line.
class StandardInputLines : public LineSource {
 public:
  StandardInputLines(pc::Dos& dos, pc::Runtime& runtime) : dos_(dos), runtime_(runtime) {}
  bool next_line(std::string& line) override;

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
