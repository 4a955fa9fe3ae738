/*
 * Reads and writes whole files for tests in binary mode, the byte-vector forms going through the
 * string forms, and cuts a dumped text screen into rows; a file that cannot be opened raises no
 * error here.
 */
#include "platform/testing/test_files.h"

#include <fstream>
#include <sstream>

namespace pc::testing {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
  const std::string bytes = read_file(path);
  return {bytes.begin(), bytes.end()};
}

void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  write_file(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<std::string> screen_text_rows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    rows.push_back(line);
  }
  // Pads a short dump with empty rows and drops rows past the 25th, so a caller can index 0 to 24
  // without checking the size.
  rows.resize(25);
  return rows;
}

}  // namespace pc::testing
