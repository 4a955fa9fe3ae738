/*
 * Resets a field table by assigning a value-initialised one over it, so that nothing of the fields
 * it held before is left in its slots.
 */
#include "generator/commands.h"

namespace generator {

void ClearFieldTable(FieldTable& table) { table = FieldTable{}; }

void LoadFieldFile(pc::Pc&, screenlib::ScreenLib&, FieldTable&, std::string&, bool&) {}

void SaveFieldFile(pc::Pc&, screenlib::ScreenLib&, const FieldTable&, std::string&, bool&) {}

void FieldDefinitionCommand(pc::Pc&, screenlib::ScreenLib&, FieldTable&, int, int) {}

void GeneratorCommand(pc::Pc&, screenlib::ScreenLib&, FieldTable&, GeneratorNames&, std::string&,
                      const std::string&, bool&) {}

}  // namespace generator
