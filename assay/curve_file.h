#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "assay/assay_state.h"
#include "assay/input_reader.h"

namespace assay {

inline constexpr const char* kCurveFileName = "ASSAY.TXT";

// ASSAY.TXT: the count on the first line, then X and Y of each point on a line
// each in the 17-character exponent form, every line ended by CR LF.
std::string CurveFileText(const AssayState& state);

// A curve read from the file, kept apart from the point table until it is
// known to be whole.
struct LoadedCurve {
  enum class Problem { none, bad_count, count_out_of_range, bad_number };
  Problem problem = Problem::none;
  int line = 0;       // where the bad number stands
  int16_t count = 0;  // the count, also when it is out of range
  std::array<double, kMaxPoints + 1> X{}, Y{};
  bool ok() const { return problem == Problem::none; }
};

// Reads a curve by the keyboard's token rules: blanks and line ends before a
// number are skipped, a line may hold more than its number, and reading past the
// end gives 0 (a count of 3 with two points gives (0, 0) as the third). A count
// below 0 or above 50, or a malformed number, is a problem.
LoadedCurve ReadCurve(LineSource& file);

// The line that says why the file was not loaded.
std::string LoadProblemLine(const LoadedCurve& curve);

}  // namespace assay
