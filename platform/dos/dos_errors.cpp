/*
 * Turns run-time error codes into words for messages, all from one constant table. dos_error_words
 * gives the general wording and dos_error_reason the one for a load or a save; both look the row
 * up with find and fall back to the bare number when there is none.
 */
#include "platform/dos/dos_errors.h"

#include <array>
#include <string_view>

#include "platform/runtime/runtime.h"

namespace pc {

namespace {

struct ErrorWords {
  uint16_t code;
  std::string_view words;
  std::string_view load_reason;
  std::string_view save_reason;
};

// A save that finds no file on its way has no folder to put it in: the file
// itself need not be there.
constexpr std::array<ErrorWords, 12> kTable{{
    {rterr::kFileNotFound, "File not found", "file not found", "no such directory"},
    {rterr::kPathNotFound, "Path not found", "no such directory", "no such directory"},
    {rterr::kTooManyFiles, "Too many open files", "too many open files", "too many open files"},
    {rterr::kAccessDenied, "Access denied", "cannot read it", "cannot write there"},
    {rterr::kInvalidDrive, "Invalid drive", "no such drive", "no such drive"},
    {rterr::kDiskRead, "Disk read error", "read error", "read error"},
    {rterr::kDiskWrite, "Disk write error", "disk full", "disk full"},
    {rterr::kNotAssigned, "File not assigned", "file not assigned", "file not assigned"},
    {rterr::kNotOpen, "File not open", "file not open", "file not open"},
    {rterr::kNotOpenForInput, "File not open for input", "file not open for input",
     "file not open for input"},
    {rterr::kNotOpenForOutput, "File not open for output", "file not open for output",
     "file not open for output"},
    {rterr::kDeviceWriteFault, "Device write fault", "device fault", "device write fault"},
}};

// The pointer leads into the constant table and stays valid for the whole run; nullptr means the
// code has no row, which callers must test for.
const ErrorWords* find(uint16_t code) {
  for (const ErrorWords& row : kTable)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace

std::string dos_error_words(uint16_t code) {
  const ErrorWords* row = find(code);
  return row != nullptr ? std::string(row->words) : "DOS error " + std::to_string(code);
}

std::string dos_error_reason(uint16_t code, FileAction action) {
  const ErrorWords* row = find(code);
  if (row == nullptr) return "DOS error " + std::to_string(code);
  // kAccessDenied, for one, reads "cannot write there" for a save and "cannot read it" for a load.
  return std::string(action == FileAction::save ? row->save_reason : row->load_reason);
}

}  // namespace pc
