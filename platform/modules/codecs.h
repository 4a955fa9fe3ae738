#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

// libpng and zlib live in a module of their own (libpc_codecs.so), loaded at
// the first picture a run writes or the first console font it reads: most runs
// do neither, and would otherwise pay for both libraries at every start. Only C
// types cross.
struct Codecs {
  // Encodes an 8-bit RGB picture, `height` rows of `width` pixels, into `file`.
  // On failure: false, with libpng's reason in `message`.
  bool (*encode_png)(std::FILE* file, const uint8_t* rgb, int width, int height, char* message,
                     size_t message_size);
  // Reads the file at `path`, gzip-compressed or not, handing its bytes to
  // `append` a block at a time; stops once more than `limit` have come. 0 when
  // read, the errno when it cannot be opened, -1 when it cannot be decompressed.
  int (*read_gzip_file)(const char* path, void* sink,
                        void (*append)(void* sink, const uint8_t* bytes, size_t n), size_t limit);
};

// The module's one entry point, found by name.
inline constexpr const char* kCodecsEntry = "pc_codecs";
using CodecsEntry = const Codecs* (*)();

// The module's table, loaded at the first call and kept for the process's
// life; nullptr with the reason in `why` when it cannot be loaded.
[[nodiscard]] const Codecs* load_codecs(std::string& why);

}  // namespace pc
