#include "designer/file_names.h"

#include "platform/runtime/runtime.h"

namespace designer {

std::string add_extension(std::string_view name, std::string_view extension, size_t max_length) {
  std::string result(name);
  if (result.find(extension) == std::string::npos) result += extension;
  if (result.size() > max_length) result.resize(max_length);
  return result;
}

namespace {

// What the user is told for each status the file layer leaves pending.
std::string reason_for(FileAction action, uint16_t io_code) {
  switch (io_code) {
    // A file that cannot be created was not found on its way: its directory.
    case pc::rterr::kFileNotFound: return action == FileAction::save ? "no such directory" : "file not found";
    case pc::rterr::kPathNotFound: return "no such directory";
    case pc::rterr::kTooManyFiles: return "too many open files";
    case pc::rterr::kAccessDenied:
      return action == FileAction::save ? "cannot write there" : "cannot read it";
    case pc::rterr::kInvalidDrive: return "no such drive";
    case pc::rterr::kDiskRead: return action == FileAction::load ? "not 4000 bytes" : "read error";
    case pc::rterr::kDiskWrite: return "disk full";
    default: return "DOS error " + std::to_string(io_code);
  }
}

constexpr size_t kMessageMax = 46;  // what ReportError shows

}  // namespace

std::string file_error_message(FileAction action, std::string_view name, uint16_t io_code) {
  std::string head = action == FileAction::save ? "Cannot save " : "Cannot load ";
  std::string tail = ": " + reason_for(action, io_code);
  std::string shown(name);
  size_t room = kMessageMax - head.size() - tail.size();
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
  return head + shown + tail;
}

}  // namespace designer
