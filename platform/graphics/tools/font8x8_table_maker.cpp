// Writes the graphics library's 8x8 character table as a C++ source file, built
// from the host's console fonts at build time, so that no font file is copied into
// the sources and the programs need none at run time.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fonts/pc_font.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  pc::PcFont font;
  std::string error = pc::load_pc_font(8, pc::kConsoleFontDir, font);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  // The 8-line fonts lack a few symbols (the peseta, the reversed not, infinity,
  // intersection, identity) and draw the Greek letters and symbols of codes
  // E0h-EFh with other glyphs; those codes come from the 16-line glyphs, each pair
  // of lines merged into one so that thin strokes survive.
  pc::PcFont tall;
  error = pc::load_pc_font(16, pc::kConsoleFontDir, tall);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  std::vector<uint8_t> from_tall = font.missing;
  for (int code = 0xE0; code <= 0xEF; ++code) from_tall.push_back(static_cast<uint8_t>(code));
  for (uint8_t code : from_tall) {
    for (int r = 0; r < 8; ++r)
      font.rows[size_t{code} * 8 + static_cast<size_t>(r)] =
          static_cast<uint8_t>(tall.row(code, 2 * r) | tall.row(code, 2 * r + 1));
  }
  font.missing = tall.missing;

  std::string out =
      "// Generated at build time from the host's 8-line console fonts; not kept in the sources.\n"
      "#include \"platform/graphics/font8x8.h\"\n\n"
      "namespace pc {\n\n"
      "const std::array<uint8_t, kFont8x8Bytes> kFont8x8 = {\n";
  for (int code = 0; code < 256; ++code) {
    out += "   ";
    for (int r = 0; r < 8; ++r) {
      char byte[8];
      std::snprintf(byte, sizeof byte, " 0x%02X,", font.row(static_cast<uint8_t>(code), r));
      out += byte;
    }
    out += "  // " + std::to_string(code) + "\n";
  }
  out += "};\n\n}  // namespace pc\n";
  FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  if (!font.missing.empty())
    std::fprintf(stderr, "%s: %zu codes have no glyph in the console fonts; they show as boxes\n", argv[0],
                 font.missing.size());
  return 0;
}
