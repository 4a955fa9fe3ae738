#include "generator/field_file_io.h"

#include <cctype>

#include "generator/commands.h"
#include "generator/field_file.h"
#include "generator/file_access.h"
#include "generator/screen_access.h"
#include "platform/pc.h"
#include "screenlib/screenlib.h"

namespace generator {
namespace {

constexpr std::size_t kNameMax = 14;

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The screen file that the screen name was saved or loaded as: ".Scn" added
// when missing, cut to 14 characters.
std::string ScreenFileName(const std::string& screen_name) {
  std::string name = screen_name;
  if (name.find(".Scn") == std::string::npos) name += ".Scn";
  if (name.size() > kNameMax) name.resize(kNameMax);
  return name;
}

// Forms the name and stores it back as the current screen name, or reports why
// there is none.
std::optional<std::string> TakeFieldFileName(screenlib::ScreenLib& lib, std::string& current_screen_name) {
  std::string refusal;
  std::optional<std::string> name = FieldFileName(current_screen_name, refusal);
  if (!name) {
    ReportOverScreen(lib, refusal);
    return std::nullopt;
  }
  current_screen_name = *name;
  return name;
}

void ReportFileFailure(screenlib::ScreenLib& lib, const char* verb, const std::string& name,
                       const std::string& reason) {
  ReportOverScreen(lib, std::string(verb) + " " + name + ": " + reason);
}

// Asks on row 1 before the fields in memory replace a field file that could
// not be read: they are not that file's fields, and the file may still be
// mended. Only Y or y lets them.
bool MayReplaceUnreadable(pc::Pc& pc, screenlib::ScreenLib& lib, const std::string& name) {
  pc::Console& con = pc.console;
  con.goto_xy(40, 1);
  con.clr_eol();
  con.write("Replace unreadable " + name + "(Y/N):");
  const std::uint16_t key = lib.GetKey();
  con.goto_xy(40, 1);
  con.clr_eol();
  return key == 'Y' || key == 'y';
}

bool WriteTable(pc::Pc& pc, screenlib::ScreenLib& lib, const FieldTable& table, const std::string& name) {
  const std::vector<std::uint8_t> bytes = EncodeFieldTable(table);
  const std::string reason = WriteFileReplacing(
      pc.dos, pc.runtime, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!reason.empty()) {
    ReportFileFailure(lib, "Cannot write", name, reason);
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> FieldFileName(const std::string& screen_name, std::string& refusal) {
  std::string name = screen_name;
  if (name.find(".Fld") == std::string::npos) {
    if (name.size() + 4 > kNameMax) {
      refusal = "Name too long for a field file: " + screen_name;
      return std::nullopt;
    }
    name += ".Fld";
  }
  if (SameDosName(name, ScreenFileName(screen_name))) {
    refusal = "Field file would replace screen file " + name;
    return std::nullopt;
  }
  return name;
}

void ClearFieldTable(FieldTable& table) { table = FieldTable{}; }

void LoadFieldFile(pc::Pc& pc, screenlib::ScreenLib& lib, FieldTable& table, std::string& current_screen_name,
                   bool& field_file_flag, std::string& unreadable_field_file) {
  const std::optional<std::string> name = TakeFieldFileName(lib, current_screen_name);
  if (!name) return;
  std::vector<std::uint8_t> bytes;
  std::uint16_t dos_error = 0;
  const std::string reason = ReadFileStart(pc.dos, pc.runtime, *name, kFieldFileBytes, bytes, &dos_error);
  if (reason.empty()) {
    table = DecodeFieldTable(bytes);
    unreadable_field_file.clear();
  } else if (dos_error == pc::rterr::kFileNotFound || dos_error == pc::rterr::kPathNotFound) {
    // A screen without a field file takes over the fields in memory, and they
    // are written under its name at once.
    unreadable_field_file.clear();
    if (!WriteTable(pc, lib, table, *name)) return;
  } else {
    // The file is there and cannot be read (too short, or not to be opened):
    // the table keeps the fields it had, which are not this file's.
    ReportFileFailure(lib, "Cannot read", *name, reason);
    unreadable_field_file = *name;
    return;
  }
  field_file_flag = true;
}

bool SaveFieldFile(pc::Pc& pc, screenlib::ScreenLib& lib, const FieldTable& table,
                   std::string& current_screen_name, bool& field_file_flag,
                   std::string& unreadable_field_file) {
  if (current_screen_name.empty()) return true;
  const std::optional<std::string> name = TakeFieldFileName(lib, current_screen_name);
  if (!name) return true;
  const bool unreadable = SameDosName(*name, unreadable_field_file);
  if (unreadable && !MayReplaceUnreadable(pc, lib, *name)) return false;
  if (!WriteTable(pc, lib, table, *name)) return true;
  if (unreadable) unreadable_field_file.clear();
  field_file_flag = true;
  return true;
}

}  // namespace generator
