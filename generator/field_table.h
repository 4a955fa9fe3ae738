#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

namespace generator {

// A bounded string as it lies in a record: one length byte and N character
// bytes. The length byte is kept exactly as it was stored or read, even when it
// exceeds N, so that a record read from a file is written back byte for byte;
// every reader of the text clamps it to N, so no access goes past the member.
// Bytes beyond the length are kept as they lie, as they were on disk.
template <std::size_t N>
struct PascalString {
  static_assert(N >= 1 && N <= 255);
  static constexpr std::size_t kMax = N;
  static constexpr std::size_t kBytes = N + 1;

  std::uint8_t length_byte = 0;
  std::array<char, N> chars{};

  std::size_t size() const { return std::min<std::size_t>(length_byte, N); }
  bool empty() const { return size() == 0; }
  std::string str() const { return std::string(chars.data(), size()); }
  std::string_view view() const { return std::string_view(chars.data(), size()); }

  // Assignment keeps the first N characters of a longer text; the bytes after
  // the new length keep what they held.
  void assign(std::string_view text) {
    const std::size_t n = std::min(text.size(), N);
    std::copy_n(text.data(), n, chars.data());
    length_byte = static_cast<std::uint8_t>(n);
  }
  PascalString& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
};

// One input field of a screen: 267 bytes on disk, members in this order.
struct FieldDef {
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::int16_t Len = 0;
  std::int16_t Dec = 0;
  PascalString<1> TypeLetter;
  PascalString<30> VarName;
  PascalString<30> TextVar;
  PascalString<30> Picture;
  PascalString<1> ForDisplay;
  PascalString<80> Prompt1;
  PascalString<80> Prompt2;

  // A slot is used exactly when its variable name is not empty.
  bool used() const { return !VarName.empty(); }
};

inline constexpr std::size_t kFieldDefBytes = 267;
inline constexpr int kFieldSlots = 100;
inline constexpr std::size_t kFieldFileBytes = kFieldDefBytes * kFieldSlots;  // 26 700

// The fields of the current screen, slots 1 to 100. There is no slot 0: every
// access goes through a 1-based index that is checked, so nothing can reach
// a slot outside the table.
struct FieldTable {
  std::array<FieldDef, kFieldSlots> slots{};

  FieldDef& operator[](int slot) {
    assert(slot >= 1 && slot <= kFieldSlots);
    return slots[static_cast<std::size_t>(slot - 1)];
  }
  const FieldDef& operator[](int slot) const {
    assert(slot >= 1 && slot <= kFieldSlots);
    return slots[static_cast<std::size_t>(slot - 1)];
  }
};

// The lowest slot 1-100 whose VarName equals `name` exactly, or 0 when none
// does; FindField(table, "") is the first free slot.
int FindField(const FieldTable& table, std::string_view name);

// The number of slots from slot 1 up to, not including, the first free one
// (100 when none is free). Used slots after a free one are not counted.
int FieldCount(const FieldTable& table);

inline int NextSlot(int slot) { return slot + 1 > kFieldSlots ? 1 : slot + 1; }
inline int PrevSlot(int slot) { return slot - 1 < 1 ? kFieldSlots : slot - 1; }

}  // namespace generator
