#include "generator/field_file_io.h"

#include <cctype>

#include "generator/commands.h"
#include "generator/field_file.h"
#include "generator/file_access.h"
#include "generator/screen_access.h"
#include "platform/dos/dos_errors.h"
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
  const std::uint16_t error =
      pc.dos.save_file(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (error != 0) {
    ReportFileFailure(lib, "Cannot write", name, pc::dos_error_words(error));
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

void LoadFieldFile(pc::Pc& pc, screenlib::ScreenLib& lib, FieldSession& session) {
  const std::optional<std::string> name = TakeFieldFileName(lib, session.current_screen_name);
  if (!name) return;
  std::vector<std::uint8_t> bytes;
  const std::uint16_t error = ReadFileStart(pc.dos, pc.runtime, *name, kFieldFileBytes, bytes);
  if (error == 0 && bytes.size() == kFieldFileBytes) {
    session.fields = DecodeFieldTable(bytes);
    session.unreadable_field_file.clear();
  } else if (error == pc::rterr::kFileNotFound || error == pc::rterr::kPathNotFound) {
    // A screen without a field file takes over the fields in memory, and they
    // are written under its name at once.
    session.unreadable_field_file.clear();
    if (!WriteTable(pc, lib, session.fields, *name)) return;
  } else {
    // The file is there and cannot be read (too short, or not to be opened):
    // the fields stay as they were, and they are not this file's.
    ReportFileFailure(lib, "Cannot read", *name, error != 0 ? pc::dos_error_words(error) : "File too short");
    session.unreadable_field_file = *name;
    return;
  }
  session.field_file_flag = true;
}

bool SaveFieldFile(pc::Pc& pc, screenlib::ScreenLib& lib, FieldSession& session) {
  if (session.current_screen_name.empty()) return true;
  const std::optional<std::string> name = TakeFieldFileName(lib, session.current_screen_name);
  if (!name) return true;
  const bool unreadable = SameDosName(*name, session.unreadable_field_file);
  if (unreadable && !MayReplaceUnreadable(pc, lib, *name)) return false;
  if (!WriteTable(pc, lib, session.fields, *name)) return true;
  if (unreadable) session.unreadable_field_file.clear();
  session.field_file_flag = true;
  return true;
}

}  // namespace generator
