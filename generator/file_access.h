#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace pc {
class Dos;
class Runtime;
}  // namespace pc

namespace generator {

// The generator's reads, as every program's file operation: unguarded, so a
// failure never ends the program; the DOS error comes back (0 when it worked)
// and none is left pending. The generator's saves are Dos::save_file.

// Reads the first `size` bytes of the file into `bytes`: fewer when the file is
// shorter, none on a failure.
[[nodiscard]] std::uint16_t ReadFileStart(pc::Dos& dos, pc::Runtime& runtime, std::string_view name,
                                          std::size_t size, std::vector<std::uint8_t>& bytes);

}  // namespace generator
