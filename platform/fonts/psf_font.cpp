/*
 * Reads console fonts in PSF versions 1 and 2. load_psf_file unpacks a file into memory through
 * the codecs module and passes the bytes to parse_psf, which tells the version by its magic bytes,
 * reduces either header to the same few values, checks them, and copies the bitmaps. A Unicode
 * table, if there is one, follows the bitmaps and fills the map that glyph_for searches. Errors
 * are returned as text, with empty meaning success; after an error the font may be partly filled.
 */
#include "platform/fonts/psf_font.h"

#include <cerrno>
#include <cstring>

#include "platform/modules/codecs.h"

namespace pc {

namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint8_t kPsf1ModeHasSequences = 0x04;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1StartSequence = 0xFFFE;

constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HeaderSize = 32;
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2StartSequence = 0xFE;

// Console fonts are a few dozen KiB; anything far larger is not a font.
constexpr size_t kMaxFileBytes = 4u << 20;
constexpr int kMaxGlyphs = 65536;
// With both limits a font takes at most 65536 * 64 * 8 bytes, 32 MiB, so the size arithmetic stays
// within an int.
constexpr int kMaxSide = 64;

uint32_t le32(std::span<const uint8_t> b, size_t at) {
  // The bytes are widened before the shift, because a byte of 0x80 or more shifted by 24 would not
  // fit an int. The caller makes sure that four bytes exist at `at`.
  return b[at] | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

// emplace keeps an existing entry, so the first glyph listed for a character wins.
void add_mapping(PsfFont& font, char32_t ch, int glyph) { font.unicode.emplace(ch, glyph); }

// Version 1 table: per glyph, 16-bit characters; FFFE starts sequences of
// combining characters (which a single cell cannot use), FFFF ends the glyph.
void read_psf1_table(std::span<const uint8_t> table, PsfFont& font) {
  int glyph = 0;
  bool in_sequence = false;
  // An odd byte at the end is ignored, and entries beyond the last glyph are not read.
  for (size_t at = 0; at + 1 < table.size() && glyph < font.glyph_count; at += 2) {
    auto value = static_cast<uint16_t>(table[at] | (table[at + 1] << 8));
    if (value == kPsf1Separator) {
      ++glyph;
      in_sequence = false;
    } else if (value == kPsf1StartSequence) {
      // A sequence lasts until the separator, so single characters have to come before the first
      // one to be mapped.
      in_sequence = true;
    } else if (!in_sequence) {
      add_mapping(font, value, glyph);
    }
  }
}

// One UTF-8 character starting at `at`; advances `at`. Returns false on a
// malformed or cut-off character, having skipped its first byte.
bool next_utf8(std::span<const uint8_t> s, size_t& at, char32_t& out) {
  // The caller guarantees at < s.size(). Stepping over the lead byte at once means that even a bad
  // character moves the table reader forward.
  uint8_t lead = s[at++];
  int extra = 0;
  if (lead < 0x80) {
    out = lead;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) {
    out = lead & 0x1F;
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    out = lead & 0x0F;
    // For E2 94 80 the lead gives 2, the next byte makes it 0x94 and the last 0x2500.
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    out = lead & 0x07;
    extra = 3;
  } else {
    return false;
  }
  if (at + static_cast<size_t>(extra) > s.size()) return false;
  for (int i = 0; i < extra; ++i) {
    uint8_t b = s[at];
    // `at` stays on the byte that does not belong, so a separator there is still seen by the
    // caller.
    if ((b & 0xC0) != 0x80) return false;
    out = (out << 6) | (b & 0x3F);
    ++at;
  }
  return true;
}

// Version 2 table: per glyph, UTF-8 characters; FE starts sequences, FF ends the glyph.
void read_psf2_table(std::span<const uint8_t> table, PsfFont& font) {
  int glyph = 0;
  bool in_sequence = false;
  size_t at = 0;
  while (at < table.size() && glyph < font.glyph_count) {
    // FE and FF cannot occur in UTF-8, so they can be tested before decoding.
    uint8_t b = table[at];
    if (b == kPsf2Separator) {
      ++glyph;
      in_sequence = false;
      ++at;
    } else if (b == kPsf2StartSequence) {
      in_sequence = true;
      ++at;
    } else {
      char32_t ch = 0;
      // Decoding comes first in the condition because it also advances `at`, which must happen
      // inside a sequence too.
      if (next_utf8(table, at, ch) && !in_sequence) add_mapping(font, ch, glyph);
    }
  }
}

std::string check_shape(const PsfFont& font) {
  // Needed for both versions: a version 1 height is a plain byte of up to 255, and the version 2
  // header check does not catch zeros.
  if (font.width < 1 || font.width > kMaxSide || font.height < 1 || font.height > kMaxSide)
    return "unusable glyph size " + std::to_string(font.width) + "x" + std::to_string(font.height);
  if (font.glyph_count < 1 || font.glyph_count > kMaxGlyphs) return "unusable glyph count";
  return {};
}

}  // namespace

int PsfFont::glyph_for(char32_t ch) const {
  auto it = unicode.find(ch);
  // Glyph 0 is a valid result, so absence is -1.
  return it == unicode.end() ? -1 : it->second;
}

const uint8_t* PsfFont::row(int glyph, int r) const {
  // Nothing is range checked here. With 16 rows of one byte, row 3 of glyph 65 is at 65 * 16 + 3 =
  // 1043.
  return bitmaps.data() + (static_cast<size_t>(glyph) * height + r) * row_bytes;
}

std::string parse_psf(std::span<const uint8_t> bytes, PsfFont& font) {
  font = PsfFont{};
  size_t glyphs_at = 0;
  size_t glyph_bytes = 0;
  bool has_table = false;
  bool version1 = false;
  if (bytes.size() >= 4 && bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1]) {
    version1 = true;
    uint8_t mode = bytes[2];
    font.width = 8;
    font.height = bytes[3];
    font.row_bytes = 1;
    font.glyph_count = (mode & kPsf1Mode512) ? 512 : 256;
    // Either flag means that a table follows; sequences are part of the same table.
    has_table = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
    glyphs_at = 4;
    glyph_bytes = static_cast<size_t>(font.height);
  } else if (bytes.size() >= kPsf2HeaderSize && std::memcmp(bytes.data(), kPsf2Magic, 4) == 0) {
    uint32_t header_size = le32(bytes, 8);
    uint32_t flags = le32(bytes, 12);
    uint32_t count = le32(bytes, 16);
    uint32_t char_size = le32(bytes, 20);
    uint32_t height = le32(bytes, 24);
    uint32_t width = le32(bytes, 28);
    // Compared while still unsigned: after the conversion to int a huge value could turn negative
    // and pass an upper limit.
    if (width > kMaxSide || height > kMaxSide || count > kMaxGlyphs) return "unusable font header";
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    // Rows are padded to whole bytes: 8 pixels take one byte, 9 take two.
    font.row_bytes = (font.width + 7) / 8;
    font.glyph_count = static_cast<int>(count);
    // row() steps by row_bytes and height, so a glyph size that differs would shift every glyph
    // after the first.
    if (char_size != static_cast<uint32_t>(font.row_bytes * font.height)) return "inconsistent glyph size";
    // A longer header is accepted and skipped. The upper bound keeps the subtraction in the length
    // check below from wrapping around.
    if (header_size < kPsf2HeaderSize || header_size > bytes.size()) return "bad header size";
    has_table = (flags & kPsf2HasTable) != 0;
    glyphs_at = header_size;
    glyph_bytes = char_size;
  } else {
    return "not a PSF font";
  }
  if (std::string error = check_shape(font); !error.empty()) return error;
  size_t all_glyphs = glyph_bytes * static_cast<size_t>(font.glyph_count);
  // 256 glyphs of 16 bytes, for example, need 4096 bytes after the header. Bytes beyond the
  // bitmaps are no error, as the table is there.
  if (bytes.size() - glyphs_at < all_glyphs) return "font is cut short";
  font.bitmaps.assign(bytes.begin() + static_cast<std::ptrdiff_t>(glyphs_at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(glyphs_at + all_glyphs));
  if (has_table) {
    std::span<const uint8_t> table = bytes.subspan(glyphs_at + all_glyphs);
    if (version1)
      read_psf1_table(table, font);
    else
      read_psf2_table(table, font);
  }
  return {};
}

std::string load_psf_file(const std::string& path, PsfFont& font) {
  std::string unavailable;
  const Codecs* codecs = load_codecs(unavailable);
  if (codecs == nullptr) return path + ": " + unavailable;
  std::vector<uint8_t> bytes;
  // The lambda captures nothing, so it can serve as a plain function pointer; the vector reaches
  // it through the void pointer.
  auto append = [](void* sink, const uint8_t* block, size_t n) {
    auto* to = static_cast<std::vector<uint8_t>*>(sink);
    to->insert(to->end(), block, block + n);
  };
  int status = codecs->read_gzip_file(path.c_str(), &bytes, append, kMaxFileBytes);
  // A positive status is an errno value, a negative one means that the data could not be unpacked.
  if (status > 0) return path + ": " + std::strerror(status);
  if (status < 0) return path + ": cannot be decompressed";
  if (bytes.size() > kMaxFileBytes) return path + ": too large for a console font";
  std::string error = parse_psf(bytes, font);
  return error.empty() ? error : path + ": " + error;
}

}  // namespace pc
