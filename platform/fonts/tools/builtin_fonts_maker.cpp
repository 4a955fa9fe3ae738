// Writes the built-in character generators (platform/fonts/builtin_fonts.h) as a
// C++ source file, made at build time from the host's console fonts, so that a
// build without a font folder at run time (the page) draws the same glyphs.
#include <cstdio>
#include <string>

#include "platform/fonts/builtin_fonts.h"
#include "platform/fonts/pc_font.h"

namespace {

void append_bytes(std::string& out, const char* name, const uint8_t* bytes, size_t count) {
  out += "constexpr uint8_t " + std::string(name) + "[] = {";
  // An empty list still needs one element; the count says how many are real.
  if (count == 0) out += "0";
  for (size_t i = 0; i < count; ++i) {
    if (i % 16 == 0) out += "\n   ";
    char byte[8];
    std::snprintf(byte, sizeof byte, " 0x%02X,", bytes[i]);
    out += byte;
  }
  out += "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  constexpr int kHeights[pc::kBuiltinFontCount] = {8, 14, 16};
  std::string out =
      "// Generated at build time from the host's console fonts; not kept in the sources.\n"
      "#include \"platform/fonts/builtin_fonts.h\"\n\n"
      "namespace pc {\n\nnamespace {\n\n";
  std::string table = "const BuiltinFont kBuiltinFonts[kBuiltinFontCount] = {\n";
  for (int height : kHeights) {
    pc::PcFont font;
    std::string error = pc::load_pc_font(height, pc::kConsoleFontDir, font);
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
      return 1;
    }
    std::string rows = "kRows" + std::to_string(height);
    std::string missing = "kMissing" + std::to_string(height);
    append_bytes(out, rows.c_str(), font.rows.data(), font.rows.size());
    append_bytes(out, missing.c_str(), font.missing.data(), font.missing.size());
    table += "    {" + std::to_string(height) + ", " + rows + ", " + missing + ", " +
             std::to_string(font.missing.size()) + "},\n";
  }
  out += "\n}  // namespace\n\n" + table + "};\n\n}  // namespace pc\n";
  FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
