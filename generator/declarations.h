#pragma once
#include <string>
#include <vector>

#include "generator/field_table.h"
#include "generator/generator_names.h"

namespace generator {

// The interface declarations of a unit generated with a record definition: a
// Type section with one record type per record variable, and a Var section
// with every variable the procedures name, in the order the fields first name
// them. `undeclared` holds the references that cannot be declared so (array
// elements, names that are not identifiers, deeper member paths, a name that
// clashes with another use of it or with the unit's own names).
struct Declarations {
  std::vector<std::string> lines;
  std::vector<std::string> undeclared;
};

Declarations DeclareVariables(const FieldTable& table, int field_count, const GeneratorNames& names);

}  // namespace generator
