#include "assay/tests/input_fuzz_checks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assay/curve_file.h"
#include "assay/input_reader.h"
#include "assay/number_format.h"
#include "assay/real.h"

namespace assay::testing {

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// A written figure is a real's: no infinity, no NaN, and the exponent form reads
// back to a value that writes the same.
void CheckFigures(double v) {
  Require(IsReal(v));
  std::string e = FormatExponent(v);
  Require(e.size() == 17 && (e[0] == ' ' || e[0] == '-') && e[2] == '.' && e[13] == 'E');
  std::optional<double> back = ParseRealToken(std::string_view(e).substr(e[0] == ' ' ? 1 : 0));
  Require(back.has_value());
  Require(FormatExponent(*back) == e);
  for (int decimals : {1, 2, 3}) {
    std::string f = FormatFixed(v, decimals);
    Require(f.find_first_not_of("-0123456789.") == std::string::npos);
    Require(f.size() > static_cast<size_t>(decimals) + 1 && f[f.size() - decimals - 1] == '.');
  }
}

// A decimal integer token against the C library: the low 16 bits of its value.
void CheckInteger(std::string_view token) {
  std::optional<int16_t> v = ParseIntegerToken(token);
  bool decimal = !token.empty() && token.find('$') == std::string_view::npos &&
                 token.find_first_not_of("+-0123456789") == std::string_view::npos;
  if (!decimal || token.size() > 20) return;
  std::string s(token);
  char* end = nullptr;
  errno = 0;
  long long ref = std::strtoll(s.c_str(), &end, 10);
  bool ref_ok = end == s.c_str() + s.size() && errno == 0 && ref >= INT32_MIN && ref <= INT32_MAX &&
                s.find_first_of("0123456789") != std::string::npos &&
                s.find_first_of("+-", 1) == std::string::npos;
  Require(v.has_value() == ref_ok);
  if (ref_ok) Require(*v == static_cast<int16_t>(static_cast<uint16_t>(ref & 0xFFFF)));
}

}  // namespace

void CheckAssayInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // The whole input as one token.
  CheckInteger(text);
  if (std::optional<double> r = ParseRealToken(text)) CheckFigures(*r);

  // The input as a file of answers, read by the token rules in an order the
  // first byte chooses; every read stays inside the pending line.
  TextLineSource answers(text);
  InputReader in(answers);
  unsigned choice = size > 0 ? data[0] : 0;
  for (int step = 0; step < 64 && !in.at_end(); ++step) {
    switch ((choice >> (step % 4 * 2)) & 3) {
      case 0: {
        double r = 0;
        if (in.read_real(r)) CheckFigures(r);
        break;
      }
      case 1: {
        int16_t i = 0;
        in.read_integer(i);
        break;
      }
      case 2: Require(in.read_text(25).size() <= 25); break;
      default: in.end_line(); break;
    }
    std::string_view p = in.pending();
    Require(p.empty() || p.back() == '\n');
  }

  // The input as ASSAY.TXT: a curve that loads is whole, and writes and loads back
  // the same.
  TextLineSource file(text);
  LoadedCurve curve = ReadCurve(file);
  if (!curve.ok()) {
    Require(!LoadProblemLine(curve).empty());
    return;
  }
  Require(curve.count >= 0 && curve.count <= kMaxPoints);
  AssayState s;
  s.PointCount = curve.count;
  for (int i = 1; i <= curve.count; ++i) {
    CheckFigures(curve.X[i]);
    CheckFigures(curve.Y[i]);
    s.X[i] = curve.X[i];
    s.Y[i] = curve.Y[i];
  }
  std::string written = CurveFileText(s);
  TextLineSource again(written);
  LoadedCurve reloaded = ReadCurve(again);
  Require(reloaded.ok() && reloaded.count == curve.count);
  AssayState t;
  t.PointCount = reloaded.count;
  t.X = reloaded.X;
  t.Y = reloaded.Y;
  Require(CurveFileText(t) == written);
}

}  // namespace assay::testing
