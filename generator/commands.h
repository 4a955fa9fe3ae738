#pragma once
// What the designer calls. Note to the designer: compared with the first plan,
// LoadFieldFile, SaveFieldFile and GeneratorCommand take the current screen name
// and the field-file flag by reference (the field file name is stored back into
// the current screen name, and every field file read or write sets the flag),
// and GeneratorCommand also takes the last typed file name (screen type T names
// its text file after it). All three also keep the name of a field file that a
// load could not read, which no save replaces without asking.
// FieldDefinitionCommand and GeneratorCommand save the work screen to page 3 and
// restore it themselves; the designer only checks when Alt-F applies and passes
// the cursor position.
#include <string>

#include "generator/field_table.h"
#include "generator/generator_names.h"

namespace pc {
struct Pc;
}
namespace screenlib {
class ScreenLib;
}

namespace generator {

// Sets every byte of all 100 slots to zero (program start).
void ClearFieldTable(FieldTable& table);

// Reads the field file that belongs to the current screen name into the table,
// or creates it from the table when there is none. A failure is reported on the
// screen and leaves the table as it was; the fields in memory are then not the
// screen's, so the file that could not be read is named in
// `unreadable_field_file`, and no save replaces it without asking.
void LoadFieldFile(pc::Pc& pc, screenlib::ScreenLib& lib, FieldTable& table, std::string& current_screen_name,
                   bool& field_file_flag, std::string& unreadable_field_file);

// Writes the table to the field file that belongs to the current screen name;
// does nothing while that name is empty. When that file is the one named in
// `unreadable_field_file`, the user is asked first ("Replace unreadable
// X.Fld(Y/N):" on row 1); any answer but Y or y keeps it and gives false, and
// the caller then writes nothing from these fields either. True otherwise, a
// failed write included (it has been reported).
[[nodiscard]] bool SaveFieldFile(pc::Pc& pc, screenlib::ScreenLib& lib, const FieldTable& table,
                                 std::string& current_screen_name, bool& field_file_flag,
                                 std::string& unreadable_field_file);

// Alt-F: the FIELD DEFINITION form, with (field_x, field_y) as the default
// position of a new field. Saves and restores the work screen itself.
void FieldDefinitionCommand(pc::Pc& pc, screenlib::ScreenLib& lib, FieldTable& table, int field_x,
                            int field_y);

// Alt-G: the generator dialog and, on F10, the field file and the source unit
// (neither when the user keeps an unreadable field file, see SaveFieldFile).
// Saves and restores the work screen itself.
void GeneratorCommand(pc::Pc& pc, screenlib::ScreenLib& lib, FieldTable& table, GeneratorNames& names,
                      std::string& current_screen_name, const std::string& last_file_name,
                      bool& field_file_flag, std::string& unreadable_field_file);

}  // namespace generator
