#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/field_table.h"
#include "generator/generator_names.h"

namespace generator {

// How the generated code treats a field, by its type letter in either case.
enum class FieldKind { None, Real, Integer, Text };

FieldKind KindOf(const FieldDef& field);
// The getfield type constant for a letter ("REALS", "STRINGS", ...), or empty.
std::string_view TypeConstantOf(const FieldDef& field);

// The declared length of a string that holds the field's text: its Len, or
// 255 where Len is no string length (below 1 or above 255: a field file written
// before the form refused such lengths, or a damaged one), so that the
// declaration always compiles.
int DeclaredStringLength(const FieldDef& field);

// The text between two single quotes of a Pascal literal: every quote doubled, and
// every control character written as '#n' between closed and reopened quotes.
std::string QuoteLiteral(std::string_view text);

// "Scn_" + the display procedure name, cut to 30 characters.
std::string ScreenProcName(const GeneratorNames& names);

using ScreenImage = std::array<std::uint8_t, 4000>;

// The whole source unit for the fields in slots 1 to FieldCount, every line
// ended by CR LF. With the record definition answer Y (or y) the unit declares
// its variables in the interface and shows text fields with a display line that
// never writes past the field; with any other answer the text is the
// traditional one, single quotes in literals doubled. `names.UnitName` is used as it stands (the dialog has
// already removed ".Pas"). `screen` is read only for screen type W, and its row
// 1 is taken as blank, since the designer clears it before the copy is made.
std::string GenerateUnit(const FieldTable& table, const GeneratorNames& names, const ScreenImage& screen);

}  // namespace generator
