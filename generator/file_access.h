#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {
class Dos;
class Runtime;
}  // namespace pc

namespace generator {

// The generator's few file operations, in one place. All of them are unguarded:
// a failure comes back as a reason in the system's words ("Access denied",
// "Disk write error", ...) and never ends the program. An empty reason means
// the operation succeeded.

// Reads the first `size` bytes of the file; a file shorter than that gives the
// reason "File too short" and no bytes. `dos_error`, when given, receives the
// DOS error of a failed open or read (0 otherwise), so that a caller can tell a
// missing file from one that is there and cannot be read.
[[nodiscard]] std::string ReadFileStart(pc::Dos& dos, pc::Runtime& runtime, std::string_view name,
                                        std::size_t size, std::vector<std::uint8_t>& bytes,
                                        std::uint16_t* dos_error = nullptr);

// Writes `bytes` as the whole file, replacing any older one in one step
// (Dos::save), so a failure leaves it as it was.
[[nodiscard]] std::string WriteFileReplacing(pc::Dos& dos, pc::Runtime& runtime, std::string_view name,
                                             std::string_view bytes);

}  // namespace generator
