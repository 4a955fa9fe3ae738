#pragma once
#include "generator/field_table.h"

namespace generator {

// The generator dialog's answers. They start empty and keep their values from
// one use of the dialog to the next; RecordAnswer is emptied each time the
// dialog opens.
struct GeneratorNames {
  PascalString<25> UnitName;
  PascalString<24> EntryProcName;
  PascalString<25> EditProcName;
  PascalString<25> DisplayProcName;
  PascalString<1> ScreenType;
  PascalString<1> RecordAnswer;
};

}  // namespace generator
