#include "designer/file_commands.h"

#include <string>
#include <string_view>

#include "designer/file_names.h"
#include "designer/text_screen_file.h"
#include "designer/work_screen.h"
#include "generator/commands.h"
#include "platform/pc.h"

namespace designer {
namespace {

constexpr size_t kAsciiNameMax = 80;
constexpr uint16_t kSavePage = 3;

// Clears the prompt area, writes the prompt at column 40 and reads the answer
// after it. The echo stays on row 1, so a long name cannot spill into the design.
std::string prompt_for_name(Designer& d, std::string_view prompt) {
  clear_prompt_area(d);
  write_at(d, 40, 1, prompt);
  int x = 40 + static_cast<int>(prompt.size());
  return read_echoed_line(d, x, 1, 126, 80, 1);
}

std::string cut(std::string text, size_t max_length) {
  if (text.size() > max_length) text.resize(max_length);
  return text;
}

void restore_labels(Designer& d) {
  clear_prompt_area(d);
  write_at(d, 1, 1, "Col:");
  write_at(d, 8, 1, "Row:");
}

void file_not_found(Designer& d) {
  clear_prompt_area(d);
  chirp(d);
  write_at(d, 40, 1, "File Not found");
  d.pc.console.delay(1000);
  d.state.design.field_file_flag = false;
}

// Asks before a file is replaced; an answer other than Y or y keeps it.
bool may_write(Designer& d, std::string_view name) {
  if (!d.lib.FileExist(name)) return true;
  clear_prompt_area(d);
  write_at(d, 40, 1, "Overwrite Duplicate(Y/N):");
  uint16_t answer = d.lib.GetKey();  // no echo; an extended key is a no
  d.state.design.field_file_flag = true;
  return answer == 'Y' || answer == 'y';
}

void save_page(Designer& d) { d.lib.SavePic(1, 1, 80, 25, kSavePage); }
void load_page(Designer& d) { d.lib.LoadPic(1, 1, 80, 25, kSavePage); }

// The report of a failed file operation. The error line covers part of row 25
// and is blanked afterwards, so the work screen (already back from the save
// page) is put back once more when the report has been read.
void report_file_error(Designer& d, const std::string& message) {
  load_page(d);
  d.lib.ReportError(message);
  load_page(d);
}
void report_file_error(Designer& d, FileAction action, std::string_view name, uint16_t io_code) {
  report_file_error(d, file_error_message(action, name, io_code));
}

}  // namespace

void load_screen_command(Designer& d) {
  DesignerState& s = d.state;
  s.last_file_name = cut(prompt_for_name(d, "Load File:"), kScreenNameMax);
  s.design.current_screen_name = s.last_file_name;
  s.last_file_name = add_extension(s.last_file_name, ".Scn", kScreenNameMax);

  if (d.lib.FileExist(s.last_file_name)) {
    clear_prompt_area(d);
    write_at(d, 40, 1, "Loading.........");
    // Only a whole screen image is loaded: anything else would leave a mixture
    // of the old and the new screen. The work screen is kept on the save page
    // until the load is known to be good.
    save_page(d);
    const FileSize size = file_size_of(d, s.last_file_name);
    uint16_t io = size.error;
    const bool wrong_size = io == 0 && size.bytes != static_cast<int32_t>(screenlib::kScreenBytes);
    if (io == 0 && !wrong_size) {
      // The library's load leaves its failure pending, as Pascal programs expect.
      d.lib.LOAD_SCN(s.last_file_name);
      io = d.pc.runtime.io_result();
    }
    if (wrong_size) {
      s.design.field_file_flag = false;
      report_file_error(d, file_error_message(FileAction::load, s.last_file_name, "not 4000 bytes"));
    } else if (io != 0) {
      s.design.field_file_flag = false;
      report_file_error(d, FileAction::load, s.last_file_name, io);
    } else {
      s.design.field_file_flag = true;
      generator::LoadFieldFile(d.pc, d.lib, s.design);
    }
  } else {
    file_not_found(d);
  }
  restore_labels(d);
}

void save_screen_command(Designer& d) {
  DesignerState& s = d.state;
  s.last_file_name = cut(prompt_for_name(d, "Save File:"), kScreenNameMax);
  if (s.last_file_name.empty()) return;
  s.design.current_screen_name = s.last_file_name;
  s.last_file_name = add_extension(s.last_file_name, ".Scn", kScreenNameMax);

  if (may_write(d, s.last_file_name)) {
    save_page(d);
    d.pc.console.goto_xy(1, 1);
    d.pc.console.clr_eol();
    d.pc.runtime.clear_io_error();
    d.lib.SAVE_SCN(s.last_file_name);
    if (uint16_t io = d.pc.runtime.io_result(); io != 0) {
      // The screen file was not written, so its field file is not written either.
      report_file_error(d, FileAction::save, s.last_file_name, io);
    } else {
      s.design.field_file_flag = true;
      // Answering no to replacing an unreadable field file keeps it; the screen
      // file is saved either way.
      (void)generator::SaveFieldFile(d.pc, d.lib, s.design);
      load_page(d);
    }
  }
  clear_prompt_area(d);
}

void load_ascii_command(Designer& d) {
  std::string name = cut(prompt_for_name(d, "Load ASCII File:"), kAsciiNameMax);
  if (name.empty()) return;
  name = add_extension(name, ".ASC", kAsciiNameMax);

  if (d.lib.FileExist(name)) {
    clear_prompt_area(d);
    write_at(d, 40, 1, "Loading.........");
    d.lib.ShowTxt(name, 15);
    d.state.design.field_file_flag = true;
  } else {
    file_not_found(d);
  }
  restore_labels(d);
}

void save_ascii_command(Designer& d) {
  std::string name = cut(prompt_for_name(d, "Save File as ASCII:"), kAsciiNameMax);
  if (name.empty()) return;
  name = add_extension(name, ".ASC", kAsciiNameMax);

  if (may_write(d, name)) {
    save_page(d);
    d.pc.console.goto_xy(1, 1);
    d.pc.console.clr_eol();
    if (uint16_t io = save_text_screen(d, name); io != 0) {
      report_file_error(d, FileAction::save, name, io);
    } else {
      d.state.design.field_file_flag = true;
      load_page(d);
    }
  }
  clear_prompt_area(d);
}

}  // namespace designer
