#pragma once
#include <array>
#include <string>

namespace pc {

// What DOS is told about the host: where the drive letters lead, where the
// printer's output goes, and whether text for the host stays in code page 437.
struct DosConfig {
  std::string printer;                 // a file for LPT1, or "|command"; empty: LPT1.PRN
  bool raw_codepage = false;           // true: code page 437 bytes reach the host unconverted
  std::array<std::string, 26> drives;  // host directories of A: to Z:, "" unmapped (C: is "/" then)
};

}  // namespace pc
