// The field file load fed any file, and the unit generated from what it
// loaded (the fuzz preset builds it).
//
// Beyond crashes and sanitizer reports it checks that a whole file loads byte
// for byte (the table written back is the file's first 26 700 bytes), that a
// short one is refused and leaves the table as it was, and that the unit's
// declarations and case statements are ones the compiler takes: no STRING[n]
// outside 1 to 255, no case without a branch. Texts that hold line ends are
// written into the unit as they stand, so those checks skip such tables.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "generator/commands.h"
#include "generator/field_file.h"
#include "generator/generator_names.h"
#include "generator/unit_source.h"
#include "platform/frontend/key_word_frontend.h"
#include "platform/fuzz_pc.h"
#include "platform/pc.h"
#include "screenlib/screenlib.h"

namespace {

constexpr uint16_t kEsc = 0x011B;

bool has_line_end(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool texts_hold_line_ends(const generator::FieldTable& t, const generator::GeneratorNames& names) {
  for (const generator::FieldDef& f : t.slots) {
    for (std::string_view s : {f.TypeLetter.view(), f.VarName.view(), f.TextVar.view(), f.Picture.view(),
                               f.Prompt1.view(), f.Prompt2.view()}) {
      if (has_line_end(s)) return true;
    }
  }
  return has_line_end(names.UnitName.view()) || has_line_end(names.EntryProcName.view()) ||
         has_line_end(names.EditProcName.view()) || has_line_end(names.DisplayProcName.view());
}

// The unit's own declarations and case statements, as fpc must take them.
bool compiles_as_far_as_checked(const std::string& unit) {
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < unit.size();) {
    const size_t end = unit.find("\r\n", at);
    if (end == std::string::npos) return false;
    lines.emplace_back(unit.data() + at, end - at);
    at = end + 2;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line == "case fieldno of" && (i + 1 == lines.size() || lines[i + 1] == "End;{case}")) return false;
    // The declarations are indented; the unit's heading is not, and a unit
    // name typed as ":STRING[0]" is the user's text, not a declaration.
    if (!line.starts_with(' ')) continue;
    const size_t decl = line.rfind(":STRING[");
    if (decl == std::string_view::npos || !line.ends_with("];")) continue;
    const std::string_view digits = line.substr(decl + 8, line.size() - decl - 10);
    if (digits.empty() || digits.size() > 3 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;  // not one of the unit's own declarations
    const int n = std::atoi(std::string(digits).c_str());
    if (n < 1 || n > 255) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static pc::FuzzPc world("fuzz_field_file");
  pc::Pc& pc = world.fresh();

  FuzzedDataProvider in(data, size);
  // The file: zero bytes with the input's records laid from a chosen slot on;
  // most files are whole, some are cut short or run on.
  const size_t length = in.PickValueInArray<size_t>(
      {generator::kFieldFileBytes, generator::kFieldFileBytes, generator::kFieldFileBytes + 7,
       in.ConsumeIntegralInRange<size_t>(0, generator::kFieldFileBytes - 1)});
  const size_t first_slot = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange<size_t>(0, 99);
  generator::GeneratorNames names;
  names.ScreenType = in.PickValueInArray<std::string_view>({"O", "W", "T", "w", ""});
  names.RecordAnswer = in.PickValueInArray<std::string_view>({"Y", "N", "y"});
  names.UnitName = in.ConsumeRandomLengthString(30);
  names.EntryProcName = "Enter";
  names.EditProcName = "Edit";
  names.DisplayProcName = "Show";
  std::vector<uint8_t> file(length, 0);
  const std::vector<uint8_t> records = in.ConsumeRemainingBytes<uint8_t>();
  const size_t at = first_slot * generator::kFieldDefBytes;
  for (size_t i = 0; i < records.size() && at + i < file.size(); ++i) file[at + i] = records[i];
  std::ofstream("F.Fld", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  screenlib::ScreenLib lib(pc);
  // Esc for every report that waits for it.
  pc::KeyWordFrontEnd keys({kEsc, kEsc, kEsc, kEsc});
  pc.machine.set_frontend(&keys);
  generator::FieldSession session;
  session.fields[1].VarName = "Before";
  static const std::vector<uint8_t> before = generator::EncodeFieldTable(session.fields);
  session.current_screen_name = "F";
  try {
    generator::LoadFieldFile(pc, lib, session);
  } catch (const pc::ScriptEnd&) {
    __builtin_trap();  // the load asked for more keys than it has any use for
  }
  pc.machine.set_frontend(nullptr);

  const std::vector<uint8_t> loaded = generator::EncodeFieldTable(session.fields);
  const bool flag = session.field_file_flag;
  const std::string& unreadable = session.unreadable_field_file;
  if (file.size() >= generator::kFieldFileBytes) {
    if (!flag || !unreadable.empty()) __builtin_trap();
    if (!std::equal(loaded.begin(), loaded.end(), file.begin())) __builtin_trap();
  } else {
    if (flag || unreadable != "F.Fld" || loaded != before) __builtin_trap();
  }
  if (pc.dos.open_files() != 0) __builtin_trap();

  generator::ScreenImage screen{};
  std::copy_n(file.begin(), std::min(file.size(), screen.size()), screen.begin());
  const std::string unit = generator::GenerateUnit(session.fields, names, screen);
  if (!texts_hold_line_ends(session.fields, names) && !compiles_as_far_as_checked(unit)) __builtin_trap();
  return 0;
}
