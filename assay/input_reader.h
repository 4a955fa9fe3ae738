#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace assay {

// Where the reader's lines come from: the keyboard, the standard input, a file.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end; false when there are no more lines.
  virtual bool next_line(std::string& line) = 0;
};

// The lines of a text in memory, split as a DOS text file is: CR LF, a lone LF
// and a lone CR each end a line, and Ctrl-Z (26) ends the text.
class TextLineSource : public LineSource {
 public:
  explicit TextLineSource(std::string_view text) : text_(text) {}
  bool next_line(std::string& line) override;

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// The token rules, one token at a time. An integer token is an optional sign and
// decimal digits, or a sign and "$" with hexadecimal digits, within the 32-bit
// signed range; the low 16 bits are kept. A real token is an optional sign, digits,
// optionally a point and digits, optionally E or e and an integer exponent: .5 and
// 5. are malformed, and so is a value beyond the real's range; a value below it
// is 0. Malformed gives nothing.
std::optional<int16_t> ParseIntegerToken(std::string_view token);
std::optional<double> ParseRealToken(std::string_view token);

// Why a read refused its token: a malformed one, or a real token of the right
// form whose value lies beyond the real's range (2E38, 1E100), which the user
// must make smaller rather than write differently.
enum class NumberError { none, malformed, out_of_range };

// The pending input of the dialogue and of the curve file: the rest of the
// current line followed by CR LF, read one token, letter or text at a time. When
// a read needs a character and none is pending, the next line is taken from the
// source. When the source has no more lines, reads give 0, an empty text or
// Ctrl-Z, without an error, as reads past the end of a file do.
class InputReader {
 public:
  explicit InputReader(LineSource& source) : source_(&source) {}
  // Lines come from `source` from the next line on.
  void set_source(LineSource& source) { source_ = &source; }

  // Skips every character of code 32 or less, taking new lines as needed, then
  // takes the characters up to the next one of code 32 or less as one token and
  // leaves that one pending. False for a malformed token, and the value is 0.
  bool read_integer(int16_t& value);
  bool read_real(double& value);
  // Why the last number read was refused; none after one that was read.
  NumberError last_error() const { return last_error_; }
  // The next character; a line end reads as CR (13), with its LF still pending.
  char read_letter();
  // The characters up to the next CR, which stays pending, keeping at most
  // `limit`; the rest of the line stays pending.
  std::string read_text(size_t limit);
  // Consumes characters until it has consumed a CR, taking new lines as needed
  // (so with the CR of this line already taken it takes one more line), then an
  // LF that follows.
  void end_line();
  // Drops all pending input: the next read takes a new line.
  void discard_input();

  // The source has no more lines (known once a read has met its end).
  bool at_end() const { return ended_; }
  // The line the last character taken came from, counted from 1.
  int line_number() const { return lines_; }
  // What is pending, for tests.
  std::string_view pending() const { return std::string_view(pending_).substr(pos_); }

 private:
  // Makes a character pending; false at the end of the source.
  bool fill();
  std::string_view token();

  LineSource* source_;
  std::string pending_;
  size_t pos_ = 0;
  bool ended_ = false;
  int lines_ = 0;
  NumberError last_error_ = NumberError::none;
};

}  // namespace assay
