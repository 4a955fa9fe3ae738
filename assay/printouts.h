#pragma once
#include <cstdint>
#include <string>

#include "assay/assay_state.h"
#include "assay/specimens.h"

namespace assay {

// The printed tables as the bytes that reach the paper, every line ended by
// CR LF. The I/O around them is in hardcopy.cpp.

// n + 1 blanks: one for n below 1, never more than 80.
std::string PrintSpaces(int16_t n);

// The standard curve: the heading and one line per point, with the readings
// after an entry in mode d (unless a load has replaced its points since).
std::string CurvePrintout(const AssayState& state);
// The values of one fit, with one blank after each equals sign; a note when no
// fit has been computed.
std::string FitValuesPrintout(const AssayState& state, Fit fit);
// The specimen tables of the two backward computations.
std::string SampleReportSingle(const SpecimenTable& table, int count);
std::string SampleReportPaired(const SpecimenTable& table, int count);

}  // namespace assay
