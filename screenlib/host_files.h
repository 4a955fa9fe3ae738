#pragma once
// A thin adapter from DOS file names to host files for the screen file routines.
// DOS names are looked up case-insensitively in their directory, as DOS does;
// a new file gets its name as typed.
#include <cstdint>
#include <string>
#include <string_view>

namespace screenlib::host {

// The host path for a DOS name: backslashes become slashes, a drive letter is
// dropped (the host's root stands for the current drive), and an existing entry
// whose name differs only in case is preferred.
std::string host_path(std::string_view dos_name);

// True when the name is a regular file that can be opened for reading.
bool can_read(std::string_view dos_name);

// Reads at most `max` bytes into `out`; returns the run-time error code (0 on success,
// 2 when the file cannot be opened). `got` receives the bytes actually read.
uint16_t read_bytes(std::string_view dos_name, uint8_t* out, size_t max, size_t& got);
uint16_t read_all(std::string_view dos_name, std::string& out);

// Writes the whole content to a temporary file beside the target and renames it
// over the target, so that a failed write leaves the old file as it was. Returns
// the run-time error code (0 on success).
uint16_t write_replacing(std::string_view dos_name, std::string_view content);

}  // namespace screenlib::host
