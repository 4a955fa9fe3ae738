/*
 * Converts field definitions to and from fixed byte images by moving a cursor over the bytes, one
 * member after the other. No member offsets are written down here, so the encoder and the decoder
 * must name the members in the same order, and a change to one needs the same change in the other.
 * The table functions repeat this for slots 1 to 100.
 */
#include "generator/field_file.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace generator {
namespace {

// Four integers, then the seven strings with their length bytes.
static_assert(4 * 2 + 2 * PascalString<1>::kBytes + 3 * PascalString<30>::kBytes +
                  2 * PascalString<80>::kBytes ==
              kFieldDefBytes);

// Writes members one after the other into a fixed record, so that every offset
// follows from the member sizes and the order of the calls.
class RecordWriter {
 public:
  explicit RecordWriter(std::span<std::uint8_t> out) : out_(out) {}

  // Low byte first whatever the byte order of the host: -2 has the bits 0xFFFE and is written as
  // FE FF.
  void int16(std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    out_[pos_++] = static_cast<std::uint8_t>(bits & 0xFF);
    out_[pos_++] = static_cast<std::uint8_t>(bits >> 8);
  }
  template <std::size_t N>
  void string(const PascalString<N>& s) {
    // The raw length byte and all N character bytes go out, also those beyond the current length,
    // so the record size does not depend on the text.
    out_[pos_++] = s.length_byte;
    std::memcpy(&out_[pos_], s.chars.data(), N);
    pos_ += N;
  }
  std::size_t position() const { return pos_; }

 private:
  std::span<std::uint8_t> out_;
  std::size_t pos_ = 0;
};

class RecordReader {
 public:
  explicit RecordReader(std::span<const std::uint8_t> in) : in_(in) {}

  std::int16_t int16() {
    const auto lo = static_cast<std::uint16_t>(in_[pos_++]);
    const auto hi = static_cast<std::uint16_t>(in_[pos_++]);
    // The bytes FE FF are joined to 0xFFFE, which the outer cast turns back into -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  }
  // The length byte is kept as it lies; PascalString never reads beyond N.
  template <std::size_t N>
  void string(PascalString<N>& s) {
    s.length_byte = in_[pos_++];
    std::memcpy(s.chars.data(), &in_[pos_], N);
    pos_ += N;
  }
  std::size_t position() const { return pos_; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
};

}  // namespace

std::array<std::uint8_t, kFieldDefBytes> EncodeFieldDef(const FieldDef& field) {
  std::array<std::uint8_t, kFieldDefBytes> bytes{};
  RecordWriter w(bytes);
  w.int16(field.X);
  w.int16(field.Y);
  w.int16(field.Len);
  w.int16(field.Dec);
  w.string(field.TypeLetter);
  w.string(field.VarName);
  w.string(field.TextVar);
  w.string(field.Picture);
  w.string(field.ForDisplay);
  w.string(field.Prompt1);
  w.string(field.Prompt2);
  // Catches a member left out or written twice above, which the static_assert on the sizes cannot
  // see.
  assert(w.position() == kFieldDefBytes);
  return bytes;
}

FieldDef DecodeFieldDef(std::span<const std::uint8_t, kFieldDefBytes> bytes) {
  FieldDef field;
  RecordReader r(bytes);
  field.X = r.int16();
  field.Y = r.int16();
  field.Len = r.int16();
  field.Dec = r.int16();
  r.string(field.TypeLetter);
  r.string(field.VarName);
  r.string(field.TextVar);
  r.string(field.Picture);
  r.string(field.ForDisplay);
  r.string(field.Prompt1);
  r.string(field.Prompt2);
  assert(r.position() == kFieldDefBytes);
  return field;
}

std::vector<std::uint8_t> EncodeFieldTable(const FieldTable& table) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kFieldFileBytes);
  for (int slot = 1; slot <= kFieldSlots; ++slot) {
    const auto record = EncodeFieldDef(table[slot]);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

FieldTable DecodeFieldTable(std::span<const std::uint8_t> bytes) {
  assert(bytes.size() >= kFieldFileBytes);
  FieldTable table;
  for (int slot = 1; slot <= kFieldSlots; ++slot) {
    // Slot 1 starts at 0, slot 2 at 267 and slot 100 at 26 433, so the last record ends at 26 700.
    const auto offset = kFieldDefBytes * static_cast<std::size_t>(slot - 1);
    table[slot] = DecodeFieldDef(bytes.subspan(offset).first<kFieldDefBytes>());
  }
  return table;
}

}  // namespace generator
