#pragma once
#include <string>

namespace assay {

// The written forms of numbers. Every figure the program shows, saves or prints
// goes through these.

// Fixed point with `decimals` decimals, rounded half up: a minus sign for a
// negative value, all integer digits, no leading blanks (1.000, -54.000, 0.998).
std::string FormatFixed(double value, int decimals);

// The 17-character exponent form of the curve file: a blank (or a minus sign), one
// digit, a point, ten digits, "E", the exponent's sign and two digits. The eleven
// digits are the value rounded half up at the twelfth; a carry into a new
// leading digit raises the exponent (9.999999999995 gives 1.0000000000E+01).
std::string FormatExponent(double value);

// The value at the precision of the program's real: its eleven significant digits
// as the exponent form writes them. Figures that agree in these are the same
// figure to the program, whatever a double holds beyond them.
double AtRealPrecision(double value);

}  // namespace assay
