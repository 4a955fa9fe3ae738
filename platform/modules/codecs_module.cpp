// libpc_codecs.so: libpng and zlib behind one exported table.
#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <type_traits>

#include "platform/modules/codecs.h"

namespace {

// libpng reports errors through a callback that must not return; the message is
// kept here and the callback jumps back to the encoder.
struct PngErrors {
  char* message;
  size_t size;
};

[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  std::snprintf(errors->message, errors->size, "%s", message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// No C++ object with a destructor lives in this frame, so the long jump out of
// libpng skips nothing.
bool encode_png(std::FILE* file, const uint8_t* rgb, int width, int height, char* message,
                size_t message_size) {
  PngErrors errors{message, message_size};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, on_png_error, on_png_warning);
  if (!png) {
    std::snprintf(message, message_size, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    if (!info) std::snprintf(message, message_size, "out of memory");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb + static_cast<size_t>(y) * width * 3);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

int read_gzip_file(const char* path, void* sink, void (*append)(void*, const uint8_t*, size_t),
                   size_t limit) {
  // gzread passes an uncompressed file through unchanged.
  errno = 0;
  gzFile file = gzopen(path, "rb");
  if (!file) return errno ? errno : ENOENT;
  uint8_t buffer[16384];
  size_t total = 0;
  int got = 0;
  while (total <= limit && (got = gzread(file, buffer, sizeof buffer)) > 0) {
    append(sink, buffer, static_cast<size_t>(got));
    total += static_cast<size_t>(got);
  }
  gzclose(file);
  return got < 0 ? -1 : 0;
}

constexpr pc::Codecs kCodecs{encode_png, read_gzip_file};

}  // namespace

extern "C" __attribute__((visibility("default"))) const pc::Codecs* pc_codecs() { return &kCodecs; }

// The loader calls it through this type.
static_assert(std::is_same_v<pc::CodecsEntry, decltype(&pc_codecs)>);
