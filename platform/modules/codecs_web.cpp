// The codecs of the browser build, which loads no modules and has neither
// libpng nor zlib. The page shows the screen in a canvas and its fonts are
// built in, so it needs no codec at all; the build's own tools run under node,
// whose zlib reads the host's compressed console fonts.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/modules/codecs.h"

namespace {

// Under node: the gzip stream `gz` inflated into a buffer from malloc, its
// length in *out_size; 0 where there is no node or the stream is damaged.
// clang-format off
EM_JS(uint8_t*, node_gunzip, (const uint8_t* gz, size_t size, size_t* out_size), {
  if (typeof process !== "object" || typeof require !== "function") return 0;
  let out;
  try {
    out = require("zlib").gunzipSync(HEAPU8.subarray(gz, gz + size));
  } catch (e) {
    return 0;
  }
  const p = _malloc(out.length);
  HEAPU8.set(out, p);
  HEAPU32[out_size >> 2] = out.length;
  return p;
});
// clang-format on

bool encode_png(std::FILE*, const uint8_t*, int, int, char* message, size_t message_size) {
  std::snprintf(message, message_size, "this build writes no PNG pictures");
  return false;
}

int read_gzip_file(const char* path, void* sink, void (*append)(void*, const uint8_t*, size_t),
                   size_t limit) {
  errno = 0;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return errno ? errno : ENOENT;
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  size_t got = 0;
  while (bytes.size() <= limit && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return -1;
  bool gzip = bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
  if (!gzip) {
    append(sink, bytes.data(), bytes.size());
    return 0;
  }
  size_t size = 0;
  uint8_t* inflated = node_gunzip(bytes.data(), bytes.size(), &size);
  if (inflated == nullptr) return -1;
  append(sink, inflated, size <= limit + 1 ? size : limit + 1);
  std::free(inflated);
  return 0;
}

constexpr pc::Codecs kCodecs{encode_png, read_gzip_file};

}  // namespace

namespace pc {

const Codecs* load_codecs(std::string&) { return &kCodecs; }

}  // namespace pc
