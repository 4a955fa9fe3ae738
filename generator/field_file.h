#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "generator/field_table.h"

namespace generator {

// The 267-byte image of one FieldDef: X, Y, Len, Dec as 16-bit little-endian
// integers at 0, 2, 4, 6, then TypeLetter (8), VarName (10), TextVar (41),
// Picture (72), ForDisplay (103), Prompt1 (105) and Prompt2 (186), each as its
// length byte followed by all of its declared character bytes.
std::array<std::uint8_t, kFieldDefBytes> EncodeFieldDef(const FieldDef& field);
FieldDef DecodeFieldDef(std::span<const std::uint8_t, kFieldDefBytes> bytes);

// The field file: the 100 records in slot order, 26 700 bytes, nothing else.
std::vector<std::uint8_t> EncodeFieldTable(const FieldTable& table);
// Reads the first 26 700 bytes; anything after them is ignored. The caller
// checks that there are at least that many.
FieldTable DecodeFieldTable(std::span<const std::uint8_t> bytes);

}  // namespace generator
