/*
 * Scans the slots from 1 upward, to find a variable name or to count up to the first free slot.
 */
#include "generator/field_table.h"

namespace generator {

int FindField(const FieldTable& table, std::string_view name) {
  for (int slot = 1; slot <= kFieldSlots; ++slot) {
    if (table[slot].VarName.view() == name) return slot;
  }
  return 0;
}

int FieldCount(const FieldTable& table) {
  int count = 0;
  while (count < kFieldSlots && table[count + 1].used()) ++count;
  return count;
}

}  // namespace generator
