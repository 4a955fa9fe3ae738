/*
 * Builds small PSF images in memory and checks what the parser and the code page font make of
 * them. The two make functions turn one list of fixture glyphs into version 1 or version 2 bytes,
 * and `parsed` runs those through parse_psf, so a single expectation can cover both layouts. The
 * damage cases start from valid images and change one thing each. The PcFont tests then combine
 * parsed fonts, load one through a gzip file, and finally try the host's own console fonts if they
 * are installed.
 */
#include "platform/fonts/psf_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "platform/fonts/pc_font.h"
#include "platform/testing/run_program_for_test.h"

namespace pc {
namespace {

using testing::TempDir;

// One glyph of a fixture font: the byte every row holds and the characters the
// Unicode table maps to it; `sequence` follows a sequence marker and must not map.
struct FixtureGlyph {
  uint8_t fill;
  std::u32string chars;
  std::u32string sequence;
};

// Least significant byte first, as PSF2 header words are stored: 32 becomes 20 00 00 00.
void put_le32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Encodes up to three bytes, which covers characters to U+FFFF: U+0391 becomes CE 91 and U+2588
// becomes E2 96 88.
void put_utf8(std::vector<uint8_t>& out, char32_t ch) {
  std::string s;
  if (ch < 0x80)
    s += static_cast<char>(ch);
  else if (ch < 0x800)
    s = {static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F))};
  else
    s = {static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
         static_cast<char>(0x80 | (ch & 0x3F))};
  out.insert(out.end(), s.begin(), s.end());
}

// Version 1 always holds 256 glyphs; the ones not listed are blank and unmapped.
std::vector<uint8_t> make_psf1(int height, const std::vector<FixtureGlyph>& glyphs) {
  // Two magic bytes, then the mode, then the height in a single byte, so `height` must stay below
  // 256. Mode 02 announces a Unicode table and leaves the font at 256 glyphs.
  std::vector<uint8_t> out = {0x36, 0x04, 0x02, static_cast<uint8_t>(height)};
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < height; ++r) out.push_back(g < static_cast<int>(glyphs.size()) ? glyphs[g].fill : 0);
  auto put16 = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  // Table entries carry no glyph number; their position alone ties them to a glyph. Unlisted
  // glyphs therefore still need their FFFF terminator. Plain characters must come before FFFE,
  // since what follows that marker belongs to a sequence.
  for (int g = 0; g < 256; ++g) {
    if (g < static_cast<int>(glyphs.size())) {
      for (char32_t ch : glyphs[g].chars) put16(ch);
      if (!glyphs[g].sequence.empty()) {
        put16(0xFFFE);
        for (char32_t ch : glyphs[g].sequence) put16(ch);
      }
    }
    put16(0xFFFF);
  }
  return out;
}

std::vector<uint8_t> make_psf2(int height, const std::vector<FixtureGlyph>& glyphs) {
  std::vector<uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
  // After the magic come version, header size, flags (1 means a Unicode table follows), glyph
  // count, bytes per glyph, height and width. At width 8 a row is one byte, so the glyph size
  // equals the height and the same value appears twice.
  for (uint32_t v : {0u, 32u, 1u, static_cast<uint32_t>(glyphs.size()), static_cast<uint32_t>(height),
                     static_cast<uint32_t>(height), 8u})
    put_le32(out, v);
  for (const FixtureGlyph& g : glyphs)
    for (int r = 0; r < height; ++r) out.push_back(g.fill);
  for (const FixtureGlyph& g : glyphs) {
    for (char32_t ch : g.chars) put_utf8(out, ch);
    if (!g.sequence.empty()) {
      // FE and FF never occur in UTF-8, so they can mark a sequence and the end of an entry
      // without being taken for text.
      out.push_back(0xFE);
      for (char32_t ch : g.sequence) put_utf8(out, ch);
    }
    out.push_back(0xFF);
  }
  return out;
}

// EXPECT rather than ASSERT, because ASSERT needs a function returning void; after a parse error
// the caller still receives the font and its own checks run too.
PsfFont parsed(const std::vector<uint8_t>& bytes) {
  PsfFont font;
  std::string error = parse_psf(bytes, font);
  EXPECT_EQ(error, "");
  return font;
}

TEST(PsfFont, BothLayoutsMapCharactersThroughTheirUnicodeTables) {
  const std::vector<FixtureGlyph> glyphs = {
      {0x00, U" ", U""}, {0x3C, U"A\u0391", U"\u00C5"}, {0xFF, U"\u2588", U"A\u030A"}};
  for (int version : {1, 2}) {
    SCOPED_TRACE("PSF version " + std::to_string(version));
    PsfFont f = parsed(version == 1 ? make_psf1(14, glyphs) : make_psf2(14, glyphs));
    EXPECT_EQ(f.width, 8);
    EXPECT_EQ(f.height, 14);
    EXPECT_EQ(f.glyph_for(U'A'), 1);
    EXPECT_EQ(f.glyph_for(U'\u0391'), 1);  // a second character of the same glyph
    EXPECT_EQ(f.glyph_for(U'\u2588'), 2);
    EXPECT_EQ(f.glyph_for(U'\u00C5'), -1);  // only part of a sequence
    EXPECT_EQ(f.glyph_for(U'B'), -1);
    EXPECT_EQ(*f.row(1, 13), 0x3C);
    EXPECT_EQ(*f.row(2, 0), 0xFF);
  }
}

TEST(PsfFont, DamagedFontsAreRejectedWithoutReadingPastTheirEnd) {
  const std::vector<FixtureGlyph> glyphs = {{0x18, U"x", U""}};
  std::vector<uint8_t> v1 = make_psf1(16, glyphs);
  std::vector<uint8_t> v2 = make_psf2(16, glyphs);
  auto with = [](std::vector<uint8_t> b, size_t at, uint8_t value) {
    b[at] = value;
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Offsets follow the headers built above. A version 1 image needs 4 + 256 * 16 = 4100 bytes
  // before its table, so 300 stop among the glyphs. In version 2, byte 9 turns the header size 32
  // into 0x1020, byte 20 makes the glyph size 15 where height 16 needs 16, byte 19 raises the
  // count to 0x7F000001 and byte 31 the width to 0x40000008; the last two also probe size
  // arithmetic. Forty bytes hold the 32-byte header and half a glyph.
  const Case cases[] = {
      {"empty", {}},
      {"no magic", {'P', 'S', 'F', '!', 0, 0, 0, 0}},
      {"version 1 header only", std::vector<uint8_t>(v1.begin(), v1.begin() + 4)},
      {"version 1 glyphs cut short", std::vector<uint8_t>(v1.begin(), v1.begin() + 300)},
      {"version 1 zero height", with(v1, 3, 0)},
      {"version 2 header cut short", std::vector<uint8_t>(v2.begin(), v2.begin() + 20)},
      {"version 2 header size past the end", with(v2, 9, 0x10)},
      {"version 2 glyph size not width by height", with(v2, 20, 15)},
      {"version 2 glyphs cut short", std::vector<uint8_t>(v2.begin(), v2.begin() + 40)},
      {"version 2 huge glyph count", with(v2, 19, 0x7F)},
      {"version 2 huge width", with(v2, 31, 0x40)},
  };
  for (const Case& c : cases) {
    PsfFont f;
    EXPECT_NE(parse_psf(c.bytes, f), "") << c.what;
  }
  // A table cut off inside a character keeps what came before it.
  std::vector<uint8_t> cut = v2;
  // Replaces the final FF with E2, the lead byte of a three-byte character whose other two bytes
  // are absent.
  cut.pop_back();
  cut.push_back(0xE2);
  EXPECT_EQ(parsed(cut).glyph_for(U'x'), 0);
}

TEST(PcFont, EachCodeTakesTheFirstFontThatDrawsIt) {
  // 'A' is in both usable fonts with different fills, so the row value reveals which one was
  // taken.
  PsfFont first = parsed(make_psf2(8, {{0x11, U"A", U""}, {0x22, U"\u25B6", U""}}));
  PsfFont second = parsed(make_psf1(8, {{0x33, U"A\u2588", U""}}));
  PsfFont wrong_height = parsed(make_psf2(16, {{0x44, U"\u2591", U""}}));
  PcFont font = build_pc_font({first, second, wrong_height}, 8);
  EXPECT_EQ(font.row('A', 3), 0x11);
  EXPECT_EQ(font.row(0xDB, 3), 0x33);  // full block, only in the second font
  EXPECT_EQ(font.row(0x10, 3), 0x22);  // the right pointer, drawn by its look-alike triangle
  // The light shade is only in a font of another height: a box outline.
  const uint8_t box[8] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(font.row(0xB0, r), box[r]) << "line " << r;
  // A code drawn as a box still counts as missing.
  EXPECT_NE(std::find(font.missing.begin(), font.missing.end(), 0xB0), font.missing.end());
  EXPECT_EQ(std::find(font.missing.begin(), font.missing.end(), 'A'), font.missing.end());
}

TEST(PcFont, LoadsCompressedFontsAndSaysWhichPackageIsMissing) {
  TempDir dir;
  PcFont font;
  EXPECT_EQ(load_pc_font(16, dir.path(), font), "no console font found; install console-setup-linux");

  std::vector<uint8_t> bytes = make_psf1(16, {{0x7E, U"Z", U""}});
  std::string path = dir.file(console_font_names(16).back() + ".psf.gz");
  gzFile out = gzopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
  // Closing flushes the compressed data and writes the gzip trailer, so it must come before the
  // load.
  gzclose(out);
  ASSERT_EQ(load_pc_font(16, dir.path(), font), "");
  EXPECT_EQ(font.row('Z', 15), 0x7E);
}

// The fonts of the console font package cover code page 437 between them.
TEST(PcFont, ConsoleFontPackageCoversCodePage437) {
  // The package belongs to the host, so its absence skips the test rather than failing it.
  if (!std::filesystem::exists(kConsoleFontDir)) GTEST_SKIP() << kConsoleFontDir << " is not installed";
  for (int height : {14, 16}) {
    PcFont font;
    ASSERT_EQ(load_pc_font(height, kConsoleFontDir, font), "") << height;
    EXPECT_TRUE(font.missing.empty()) << "cells " << height << " lines high lack " << font.missing.size();
    for (int r = 0; r < height; ++r) EXPECT_EQ(font.row(0xDB, r), 0xFF) << height << " line " << r;
    for (int r = 0; r < height; ++r) EXPECT_EQ(font.row(' ', r), 0x00) << height << " line " << r;
  }
}

}  // namespace
}  // namespace pc
