#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pc::testing {

// The whole file; empty when it cannot be read.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
// The same as byte vectors (screen images, field files).
std::vector<uint8_t> read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// The 25 rows of a screen dumped as text (PC_SCREEN_OUT or <Snap:> to a .txt
// file), each without its trailing blanks; rows the text lacks are empty.
std::vector<std::string> screen_text_rows(const std::string& text);

}  // namespace pc::testing
