/*
 * Turns lines of text into the tokens, letters and texts that its callers read. The reads get
 * their characters through fill(), which takes a line from the source, appends CR LF and keeps it
 * in pending_, with pos_ at the next character. What one read leaves there is met by the next, so
 * the order of calls decides what each one sees. The number reads cut out a token and hand it to
 * parsers that know nothing of lines.
 */
#include "assay/input_reader.h"

#include <charconv>
#include <cstdint>

#include "assay/real.h"

namespace assay {

namespace {

constexpr char kCtrlZ = 26;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t SkipDigits(std::string_view s, size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// A real token whose value lies beyond what a double holds: huge or tiny, told by
// where its first significant digit stands once the exponent is applied.
bool IsHuge(std::string_view token) {
  size_t e = token.find_first_of("eE");
  std::string_view mantissa = token.substr(0, e);
  long exponent = 0;
  if (e != std::string_view::npos) {
    size_t i = e + 1;
    bool negative = i < token.size() && token[i] == '-';
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
    // ParseReal has already checked the form, so only digits stand here. Growth stops once the
    // exponent reaches 1000000, which keeps it inside a long however many digits follow.
    for (; i < token.size(); ++i)
      if (exponent < 1000000) exponent = exponent * 10 + (token[i] - '0');
    if (negative) exponent = -exponent;
  }
  size_t point = mantissa.find('.');
  size_t integer_digits = point == std::string_view::npos ? mantissa.size() : point;
  // 1E400 has place 1, and 1 + 400 is above 0: huge. 0.001E-400 starts at 1, loses one for each of
  // its three zeros, and -2 - 400 is tiny.
  long place = static_cast<long>(integer_digits);  // the first digit's place, counted from the point
  for (char c : mantissa) {
    if (c == '.' || c == '+' || c == '-') continue;
    if (c != '0') break;
    --place;
  }
  // A sign was counted among the integer digits above.
  if (mantissa[0] == '+' || mantissa[0] == '-') --place;
  return place + exponent > 0;
}

}  // namespace

bool TextLineSource::next_line(std::string& line) {
  // Ctrl-Z is not consumed, so later calls stop here again. A line end that closes the text gives
  // no empty line after it.
  if (pos_ >= text_.size() || text_[pos_] == kCtrlZ) return false;
  size_t end = pos_;
  while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n' && text_[end] != kCtrlZ) ++end;
  line.assign(text_.substr(pos_, end - pos_));
  pos_ = end;
  if (pos_ < text_.size() && text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (pos_ < text_.size() && text_[pos_] == '\n') {
    ++pos_;
  }
  return true;
}

// Larger numbers wrap into 16 bits: 40000 gives -25536 and $FFFF gives -1.
std::optional<int16_t> ParseIntegerToken(std::string_view token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  bool hex = i < token.size() && token[i] == '$';
  if (hex) ++i;
  if (i >= token.size()) return std::nullopt;
  // The magnitude may reach 2^31 for a negative value; anything longer is out.
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t value = 0;
  for (; i < token.size(); ++i) {
    int digit = hex ? HexDigit(token[i]) : (IsDigit(token[i]) ? token[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + digit;
    if (value > limit) return std::nullopt;
  }
  if (negative) value = -value;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFF));
}

namespace {

// The value of a real token, or why it has none.
struct RealToken {
  double value = 0;
  NumberError error = NumberError::none;
};

// The form is checked by hand first, because from_chars alone would also take .5, 5. and inf.
RealToken ParseReal(std::string_view token) {
  constexpr RealToken kMalformed{0, NumberError::malformed};
  constexpr RealToken kOutOfRange{0, NumberError::out_of_range};
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  size_t digits_start = i;
  i = SkipDigits(token, i);
  if (i == digits_start) return kMalformed;
  if (i < token.size() && token[i] == '.') {
    size_t fraction = ++i;
    i = SkipDigits(token, i);
    if (i == fraction) return kMalformed;
  }
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    size_t exponent = i;
    i = SkipDigits(token, i);
    if (i == exponent) return kMalformed;
  }
  if (i != token.size()) return kMalformed;

  // from_chars takes no plus sign.
  std::string_view number = token[0] == '+' ? token.substr(1) : token;
  double value = 0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars reports huge and tiny values alike, so the text decides: 1E400 is out of range,
  // 1E-400 is 0.
  if (result.ec == std::errc::result_out_of_range) return IsHuge(token) ? kOutOfRange : RealToken{};
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return kMalformed;
  // 2E38 fits a double but exceeds kRealMax and is refused; 1E-39 passes and becomes 0 in
  // InRealRange.
  if (!IsReal(value)) return kOutOfRange;
  return RealToken{InRealRange(value), NumberError::none};
}

}  // namespace

std::optional<double> ParseRealToken(std::string_view token) {
  RealToken t = ParseReal(token);
  if (t.error != NumberError::none) return std::nullopt;
  return t.value;
}

// True means that pending_[pos_] may be read. An empty line still leaves its CR LF pending.
bool InputReader::fill() {
  if (pos_ < pending_.size()) return true;
  if (ended_) return false;
  std::string line;
  if (!source_->next_line(line)) {
    ended_ = true;
    pending_.clear();
    pos_ = 0;
    return false;
  }
  ++lines_;
  pending_ = std::move(line);
  pending_ += "\r\n";
  pos_ = 0;
  return true;
}

// Empty only at the end of the source. The view points into pending_, so it must be used before
// another read or discard_input changes that string.
std::string_view InputReader::token() {
  while (fill() && static_cast<unsigned char>(pending_[pos_]) <= 32) ++pos_;
  if (!fill()) return {};
  size_t start = pos_;
  // Every pending line ends in CR LF, so a token always ends inside it.
  while (static_cast<unsigned char>(pending_[pos_]) > 32) ++pos_;
  return std::string_view(pending_).substr(start, pos_ - start);
}

// A refused token is consumed too, so a repeated read goes on behind it. A number too large is
// malformed here, not out_of_range.
bool InputReader::read_integer(int16_t& value) {
  value = 0;
  last_error_ = NumberError::none;
  std::string_view t = token();
  if (t.empty()) return true;  // the end of the source reads as 0
  std::optional<int16_t> v = ParseIntegerToken(t);
  if (!v) {
    last_error_ = NumberError::malformed;
    return false;
  }
  value = *v;
  return true;
}

bool InputReader::read_real(double& value) {
  value = 0;
  std::string_view t = token();
  RealToken r = t.empty() ? RealToken{} : ParseReal(t);
  last_error_ = r.error;
  value = r.value;
  return r.error == NumberError::none;
}

char InputReader::read_letter() {
  if (!fill()) return kCtrlZ;
  return pending_[pos_++];
}

// With limit 3, ABCDE gives ABC and leaves DE pending for the next read.
std::string InputReader::read_text(size_t limit) {
  std::string text;
  while (fill() && pending_[pos_] != '\r' && text.size() < limit) text += pending_[pos_++];
  return text;
}

void InputReader::end_line() {
  while (fill()) {
    // If read_letter took the CR, its LF is still pending: it is passed over here, and the loop
    // runs on through the next line's CR.
    if (pending_[pos_++] == '\r') {
      if (pos_ < pending_.size() && pending_[pos_] == '\n') ++pos_;
      return;
    }
  }
}

void InputReader::discard_input() {
  pending_.clear();
  pos_ = 0;
}

}  // namespace assay
