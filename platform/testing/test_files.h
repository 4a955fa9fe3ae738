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

}  // namespace pc::testing
