#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pc {

// The byte layout of a picture, as the library's picture get writes it and its put
// (and any fast blit of the program's own) reads it:
// - bytes 0-1: the bits of a pixel, 1 in the two-colour mode, 4 in the
//   sixteen-colour modes; bytes 2-3 the width in pixels; bytes 4-5 the height in
//   rows; all 16-bit, low byte first;
// - from byte 6 the rows, the picture's bottom row first, each row (width + 7) / 8
//   bytes a plane: one plane in the two-colour mode, four (plane 0 first) in the
//   sixteen-colour modes. Bit 7 of a row's first byte is its leftmost pixel; the
//   bits of its last byte beyond the width are not part of the picture.
struct PictureHeader {
  uint16_t bits_per_pixel = 1;
  uint16_t width = 0;
  uint16_t height = 0;
};

inline constexpr size_t kPictureHeaderBytes = 6;

inline size_t picture_plane_row_bytes(uint16_t width) { return (size_t{width} + 7) / 8; }
inline size_t picture_row_bytes(const PictureHeader& h) {
  return picture_plane_row_bytes(h.width) * h.bits_per_pixel;
}
inline size_t picture_bytes(const PictureHeader& h) {
  return kPictureHeaderBytes + picture_row_bytes(h) * h.height;
}

// The header, or nothing when the bytes are fewer than a header.
inline std::optional<PictureHeader> read_picture_header(std::span<const uint8_t> bytes) {
  if (bytes.size() < kPictureHeaderBytes) return std::nullopt;
  auto word = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); };
  return PictureHeader{word(0), word(2), word(4)};
}

// Writes the header into the first six bytes, which the caller provides.
inline void write_picture_header(std::span<uint8_t> bytes, const PictureHeader& h) {
  const uint16_t words[3] = {h.bits_per_pixel, h.width, h.height};
  for (size_t i = 0; i < 3; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(words[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
}

}  // namespace pc
