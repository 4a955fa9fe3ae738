#pragma once
// What the designer calls: the field definition form, the generator dialog and
// the field file's load and save, which the designer runs at its screen loads
// and saves. Each saves the work screen to page 3 and restores it itself where it
// draws over it; the designer only checks when Alt-F applies and passes the
// cursor position.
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

// What the generator keeps of a design between the designer's calls: the fields,
// the dialog's answers and what is known of the screen's field file. The designer
// holds one for its run.
struct FieldSession {
  FieldTable fields;
  GeneratorNames names;
  // The current screen name, as typed at the last binary load or save; a field
  // file's load or save stores the field file's name back into it.
  std::string current_screen_name;
  // Set by every field file read or write: the fields belong to a file.
  bool field_file_flag = false;
  // A field file that a load found and could not read; no save replaces it
  // without asking, since the fields in memory are not its fields.
  std::string unreadable_field_file;
};

// Reads the field file that belongs to the current screen name into the fields,
// or creates it from them when there is none. A failure is reported on the
// screen and leaves the fields as they were; they are then not the screen's, so
// the file that could not be read is kept as the unreadable field file, and no
// save replaces it without asking.
void LoadFieldFile(pc::Pc& pc, screenlib::ScreenLib& lib, FieldSession& session);

// Writes the fields to the field file that belongs to the current screen name;
// does nothing while that name is empty. When that file is the unreadable one,
// the user is asked first ("Replace unreadable X.Fld(Y/N):" on row 1); any answer
// but Y or y keeps it and gives false, and the caller then writes nothing from
// these fields either. True otherwise, a failed write included (it has been
// reported).
[[nodiscard]] bool SaveFieldFile(pc::Pc& pc, screenlib::ScreenLib& lib, FieldSession& session);

// Alt-F: the FIELD DEFINITION form, with (field_x, field_y) as the default
// position of a new field.
void FieldDefinitionCommand(pc::Pc& pc, screenlib::ScreenLib& lib, FieldTable& table, int field_x,
                            int field_y);

// Alt-G: the generator dialog and, on F10, the field file and the source unit
// (neither when the user keeps an unreadable field file, see SaveFieldFile).
// Screen type T names its text file after `last_file_name`, the screen file's
// name as last typed.
void GeneratorCommand(pc::Pc& pc, screenlib::ScreenLib& lib, FieldSession& session,
                      const std::string& last_file_name);

}  // namespace generator
