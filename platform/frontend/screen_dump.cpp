/*
 * Saves the machine's screen to a host file in the form that the path's extension selects.
 * write_screen makes the choice: text and raw cells are copied out of the text segment, pixel
 * dumps come from pixel_dump, and all of these end in write_bytes, while PNG goes to its own
 * writer. Errors travel back as message strings, with an empty string for success.
 */
#include "platform/frontend/screen_dump.h"

#include <cctype>
#include <cstring>

#include "platform/files/file_replace.h"
#include "platform/frontend/pixel_dump.h"
#include "platform/machine/cp437.h"

namespace pc {

std::vector<uint8_t> screen_cells(const Machine& m) {
  const uint8_t* base = m.memory().data() + (uint32_t{m.text_segment()} << 4);
  return std::vector<uint8_t>(base, base + 4000);
}

std::string screen_text(const Machine& m) {
  std::vector<uint8_t> cells = screen_cells(m);
  std::string out;
  for (int row = 0; row < 25; ++row) {
    // A cell is a character byte and then an attribute byte, so only even offsets are read: row 1,
    // column 2 is at (80 + 2) * 2 = 164.
    for (int col = 0; col < 80; ++col)
      out += cp437_glyph_utf8(cells[static_cast<size_t>((row * 80 + col) * 2)]);
    out += '\n';
  }
  return out;
}

namespace {
// Only s is lowered, so suffix must be given in lower case; "A.PNG" then matches ".png".
bool ends_with(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  // Keeps s.size() - n below from wrapping round when the name is shorter than the suffix.
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  }
  return true;
}

// The dump replaces the file in one step, under the rules of every save
// (replace_file): a dump that fails leaves the old file as it was.
std::string write_bytes(const std::string& path, const void* data, size_t size) {
  int error = replace_file(path, std::string_view(static_cast<const char*>(data), size));
  return error == 0 ? std::string() : "cannot write " + path + ": " + std::strerror(error);
}

std::string write_pixel_dump(const Machine& m, const std::string& path, PixelDumpFormat format) {
  std::optional<std::string> dump = pixel_dump(m, format);
  if (!dump)
    return "cannot write " + path + ": the display is in a text mode; pixel dumps are of graphics modes";
  return write_bytes(path, dump->data(), dump->size());
}
}  // namespace

std::string write_screen(const Machine& m, const std::string& path) {
  if (ends_with(path, ".png")) return write_screen_png(m, path);
  if (ends_with(path, ".pbm")) return write_pixel_dump(m, path, PixelDumpFormat::pbm);
  if (ends_with(path, ".pgm")) return write_pixel_dump(m, path, PixelDumpFormat::pgm);
  if (ends_with(path, ".txt")) {
    std::string text = screen_text(m);
    return write_bytes(path, text.data(), text.size());
  }
  std::vector<uint8_t> cells = screen_cells(m);
  return write_bytes(path, cells.data(), cells.size());
}

}  // namespace pc
