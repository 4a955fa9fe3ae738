/*
 * Asks for a unit's names and options in a form laid over the work screen, then writes the unit's
 * source file. GeneratorCommand saves the screen, runs the question loop and, once confirmed,
 * saves the fields before the source is generated from them. The answers live in the session, so
 * the form offers them again next time. Both exits from the form end with the saved screen put
 * back.
 */
#include "generator/generator_dialog.h"

#include <cctype>

#include "generator/commands.h"
#include "generator/dialog_frame.h"
#include "generator/screen_access.h"
#include "generator/unit_source.h"
#include "platform/dos/dos_errors.h"
#include "platform/pc.h"
#include "screenlib/screenlib.h"

namespace generator {
namespace {

constexpr int kQuestions = 6;

void GeneratorDialog(pc::Console& con) {
  static constexpr const char* kRows[] = {"",
                                          nullptr,
                                          "Enter procedure name for all procedures that",
                                          "will be created by Tessella below. Write down",
                                          "the name so you can remember and call it from",
                                          "your application.",
                                          "",
                                          "Data entry Unit name:",
                                          "",
                                          "Procedure for data entry:",
                                          "",
                                          "Procedure for editing:",
                                          "",
                                          "Procedure for display:",
                                          "",
                                          "O = Object  W = Writeln Statement T = Ascii text",
                                          "B = Binary  F = Fast I/O writeln      dat file",
                                          "Type of screen Generate:[ ]",
                                          "Declare record definition(Y/N)?:[ ]"};
  DrawBox(con, kRows, 0, 49);
  con.goto_xy(1, 23);
  con.write("  Enter data, when finish press F10 to confirm");
}

template <std::size_t N>
std::uint16_t Ask(screenlib::ScreenLib& lib, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                  PascalString<N>& answer) {
  screenlib::BoundedString text{static_cast<std::uint8_t>(N), answer.str()};
  const std::uint16_t key = lib.getfield(x, y, kAnswerAttr, width, screenlib::STRINGS, "", text);
  // The text is copied back whatever key ended the field, Cancel included.
  answer.assign(text.bytes);
  return key;
}

// Asks the six questions; returns the key that ended the loop.
std::uint16_t AskNames(screenlib::ScreenLib& lib, GeneratorNames& names) {
  int question = 1;
  for (;;) {
    std::uint16_t key = 0;
    // Each answer row is the index of its label in kRows plus 3: the unit name label at index 7 is
    // answered on row 10, the screen type at 17 on row 20.
    switch (question) {
      case 1: key = Ask(lib, 23, 10, 25, names.UnitName); break;
      case 2: key = Ask(lib, 27, 12, 24, names.EntryProcName); break;
      case 3: key = Ask(lib, 24, 14, 25, names.EditProcName); break;
      case 4: key = Ask(lib, 24, 16, 25, names.DisplayProcName); break;
      case 5: key = Ask(lib, 27, 20, 1, names.ScreenType); break;
      default: key = Ask(lib, 35, 21, 1, names.RecordAnswer); break;
    }
    if (key == lib.Confirm || key == lib.Cancel) return key;
    if (key == kEnter || key == kDown) {
      // A key that is none of those handled here leaves the number alone, so the same question is
      // asked again.
      question = question == kQuestions ? 1 : question + 1;
    } else if (key == kUp) {
      question = question == 1 ? kQuestions : question - 1;
    }
  }
}

void ClearStatusRow(pc::Console& con) {
  con.goto_xy(1, 1);
  con.clr_eol();
}

void GenerateUnitFile(pc::Pc& pc, screenlib::ScreenLib& lib, const FieldTable& table, GeneratorNames& names,
                      const std::string& last_file_name) {
  const std::string file_name = SourceFileName(names.UnitName.view());
  if (lib.FileExist(file_name)) {
    pc.console.goto_xy(50, 1);
    pc.console.write("Overwrite (Y/N):");
    const std::uint16_t key = lib.GetKey();
    // Only N or n keeps the old file. Codes from 256 up must not reach toupper, which is defined
    // only for unsigned char values and EOF.
    if (key < 256 && std::toupper(key) == 'N') return;
  }
  // The form has to be off the screen before ReadScreen, or its box would become part of the
  // generated screen.
  lib.LoadPic(1, 1, 80, 25, 3);
  const std::string unit_name = names.UnitName.str();
  // file_name was formed earlier and keeps its extension: Stock.Pas still names the file, while
  // the unit becomes Stock.
  if (const auto at = unit_name.find(".Pas"); at != std::string::npos) {
    names.UnitName.assign(std::string(unit_name).erase(at, 4));
  }
  const char screen_type =
      names.ScreenType.empty()
          ? ' '
          : static_cast<char>(std::toupper(static_cast<unsigned char>(names.ScreenType.view()[0])));
  // Blanked before the image is taken, so text on row 1 reaches neither the unit nor the text
  // copy.
  if (screen_type == 'W' || screen_type == 'T') ClearStatusRow(pc.console);
  const ScreenImage screen = ReadScreen(lib);
  if (screen_type == 'T') {
    // The text copy is written here rather than by the library's guarded
    // SAVETXT, so that a failing disk is reported and the design survives.
    const std::string asc_name = TextScreenFileName(last_file_name);
    // A failure here is only reported; the unit is still written.
    if (std::uint16_t error = pc.dos.save_file(asc_name, TextScreenLines(screen)); error != 0)
      ReportOverScreen(lib, "Cannot write " + asc_name + ": " + pc::dos_error_words(error));
  }
  const std::string text = generator::GenerateUnit(table, names, screen);
  if (std::uint16_t error = pc.dos.save_file(file_name, text); error != 0)
    ReportOverScreen(lib, "Cannot write " + file_name + ": " + pc::dos_error_words(error));
}

}  // namespace

std::string SourceFileName(std::string_view unit_name) {
  std::string name(unit_name);
  if (name.find(".Pas") == std::string::npos) name += ".Pas";
  // A name from the dialog has at most 25 characters, 29 with the extension, so only longer input
  // is cut.
  if (name.size() > 30) name.resize(30);
  return name;
}

std::string TextScreenFileName(std::string_view last_file_name) {
  std::string name(last_file_name);
  if (const auto at = name.find(".Scn"); at != std::string::npos) name.erase(at, 4);
  name += ".ASC";
  // A base of up to 10 characters keeps the whole extension: MENU.Scn becomes MENU.ASC.
  if (name.size() > 14) name.resize(14);
  return name;
}

void GeneratorCommand(pc::Pc& pc, screenlib::ScreenLib& lib, FieldSession& session,
                      const std::string& last_file_name) {
  lib.SavePic(1, 1, 80, 25, 3);
  GeneratorDialog(pc.console);
  session.names.RecordAnswer.assign("");
  const std::uint16_t key = AskNames(lib, session.names);
  // The flag is set once a field file was loaded or written. SaveFieldFile returns false only when
  // the user declines to replace an unreadable file; after a reported write error it returns true,
  // and the unit is still generated.
  if (key == lib.Confirm && session.field_file_flag && SaveFieldFile(pc, lib, session)) {
    GenerateUnitFile(pc, lib, session.fields, session.names, last_file_name);
  }
  lib.LoadPic(1, 1, 80, 25, 3);
}

}  // namespace generator
