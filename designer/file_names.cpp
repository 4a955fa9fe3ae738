/*
 * Settles the file name a load or save uses and words its failure report; a DOS code is first
 * turned into a reason, then both overloads share one layout.
 */
#include "designer/file_names.h"

namespace designer {

std::string add_extension(std::string_view name, std::string_view extension, size_t max_length) {
  std::string result(name);
  if (result.find(extension) == std::string::npos) result += extension;
  // The cut comes last, so it can shorten the extension: twelve characters plus ".Scn" at a limit
  // of 14 end in ".S".
  if (result.size() > max_length) result.resize(max_length);
  return result;
}

namespace {

constexpr size_t kMessageMax = 46;  // what ReportError shows

}  // namespace

std::string file_error_message(FileAction action, std::string_view name, uint16_t io_code) {
  return file_error_message(action, name, pc::dos_error_reason(io_code, action));
}

std::string file_error_message(FileAction action, std::string_view name, std::string_view reason) {
  std::string head = action == FileAction::save ? "Cannot save " : "Cannot load ";
  std::string tail = ": " + std::string(reason);
  std::string shown(name);
  // With "Cannot load " (12) and ": not 4000 bytes" (16), 18 remain, so a 20-character name
  // becomes "..." and its last 15.
  size_t room = kMessageMax - head.size() - tail.size();
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
  return head + shown + tail;
}

}  // namespace designer
