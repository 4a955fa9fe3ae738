/*
 * Checks the field file's byte layout and the slot searches over the table in memory. Fields are
 * encoded and compared at fixed offsets, whole tables are passed through both directions, and
 * arbitrary bytes must come back unchanged. The last test covers lookup, counting and slot
 * wrap-around without encoding.
 */
#include "generator/field_file.h"

#include <gtest/gtest.h>

#include <random>

#include "generator/tests/test_fields.h"
#include "platform/testing/table_case.h"

namespace generator {
namespace {

using testing::MakeField;

TEST(FieldFile, RecordLayoutFollowsTheOffsets) {
  static_assert(kFieldFileBytes == 26700);
  FieldDef f = MakeField("R", 30, -5, 300, 2, "Price", "Tx_Price", "999.99", "Unit price", "in $");
  f.ForDisplay = "Y";
  const auto b = EncodeFieldDef(f);
  ASSERT_EQ(b.size(), 267u);
  // Numbers are stored low byte first, so 300 (0x012C) is 2C 01. Strings have a length byte before
  // their characters: VarName holds 30, takes 31 bytes from offset 10, and so puts TextVar at 41.
  // The trailing zeros check that unused string space is zero.
  const struct {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {0, {30, 0}},
      {2, {0xFB, 0xFF}},  // -5
      {4, {0x2C, 0x01}},  // 300
      {6, {2, 0}},
      {8, {1, 'R'}},
      {10, {5, 'P', 'r', 'i', 'c', 'e', 0}},
      {41, {8, 'T', 'x', '_'}},
      {72, {6, '9', '9', '9', '.'}},
      {103, {1, 'Y'}},
      {105, {10, 'U', 'n', 'i', 't'}},
      {186, {4, 'i', 'n', ' ', '$', 0}},
      {266, {0}},
  };
  for (const auto& c : cases) {
    PC_CASE(c.offset, c.bytes);
    for (std::size_t i = 0; i < c.bytes.size(); ++i) {
      EXPECT_EQ(b[c.offset + i], c.bytes[i]) << "byte " << c.offset + i;
    }
  }
}

TEST(FieldFile, SlotsFollowEachOtherInSlotOrder) {
  FieldTable t;
  t[1] = MakeField("G", 1, 2, 3, 0, "First");
  t[100] = MakeField("G", 4, 5, 6, 0, "Last");
  const auto bytes = EncodeFieldTable(t);
  ASSERT_EQ(bytes.size(), 26700u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[10 + 1], 'F');
  // Slot 100 starts at 267 * 99 = 26433; its VarName length is 10 bytes further on, the first
  // letter 11.
  EXPECT_EQ(bytes[267 * 99], 4);
  EXPECT_EQ(bytes[267 * 99 + 11], 'L');
  const FieldTable back = DecodeFieldTable(bytes);
  EXPECT_EQ(back[1].VarName.str(), "First");
  EXPECT_EQ(back[100].VarName.str(), "Last");
  EXPECT_FALSE(back[50].used());
}

// Any 26 700 bytes are a field file: reading and writing them back changes no
// byte, whatever stands beyond a string's length or in a length byte larger
// than the string's maximum.
TEST(FieldFile, ArbitraryBytesSurviveReadAndWrite) {
  std::mt19937 rng(20261220);
  // The 17 extra bytes show that decoding accepts a longer input; the fixed seed repeats the same
  // bytes each run.
  std::vector<std::uint8_t> bytes(26700 + 17);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(rng());
  // Slot 3's VarName claims 200 characters of its 30.
  bytes[267 * 2 + 10] = 200;
  const FieldTable t = DecodeFieldTable(bytes);
  // The visible size is limited to 30, while the stored length byte must still be written back as
  // 200.
  EXPECT_EQ(t[3].VarName.size(), 30u);
  EXPECT_EQ(t[3].VarName.str(), std::string(reinterpret_cast<const char*>(&bytes[267 * 2 + 11]), 30));
  const auto again = EncodeFieldTable(t);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), bytes.begin()));
}

TEST(FieldTable, FindAndCount) {
  FieldTable t;
  // An empty name finds the first free slot, and 0 means no match.
  EXPECT_EQ(FindField(t, ""), 1);
  EXPECT_EQ(FieldCount(t), 0);
  t[1] = MakeField("G", 1, 1, 1, 0, "A");
  t[2] = MakeField("G", 1, 1, 1, 0, "B");
  t[3] = MakeField("G", 1, 1, 1, 0, "C");
  t[5] = MakeField("G", 1, 1, 1, 0, "E");
  // Counting stops at the first gap, so slot 5 is left out although FindField still reaches it.
  EXPECT_EQ(FieldCount(t), 3);
  EXPECT_EQ(FindField(t, ""), 4);
  EXPECT_EQ(FindField(t, "E"), 5);
  EXPECT_EQ(FindField(t, "e"), 0);  // exact, case-sensitive
  for (int slot = 1; slot <= kFieldSlots; ++slot) t[slot].VarName = "V";
  EXPECT_EQ(FieldCount(t), 100);
  EXPECT_EQ(FindField(t, ""), 0);
  EXPECT_EQ(NextSlot(100), 1);
  EXPECT_EQ(PrevSlot(1), 100);
  EXPECT_EQ(NextSlot(7), 8);
}

}  // namespace
}  // namespace generator
