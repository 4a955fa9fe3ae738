#include "screenlib/second_script.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/testing/table_case.h"

namespace screenlib::script {
namespace {

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

std::string codes(const std::string& s) {
  std::string out;
  for (char c : s) out += std::to_string(static_cast<uint8_t>(c)) + " ";
  return out;
}

TEST(SecondScript, EveryGlyphStandsOnceAndSplitsBackIntoItsPair) {
  std::set<int> seen;
  for (uint8_t v = 217; v <= 223; ++v)
    for (uint8_t t = 224; t <= 228; ++t) {
      uint8_t g = compose(v, t);
      if (g == 0) continue;
      EXPECT_TRUE(seen.insert(g).second) << int{g};
      EXPECT_EQ(vowel_of(g), v);
      EXPECT_EQ(tone_of(g), t);
    }
  EXPECT_EQ(seen.size(), 25u);
  EXPECT_EQ(*seen.begin(), 230);
  EXPECT_EQ(*seen.rbegin(), 254);
}

TEST(SecondScript, MergeOfTwoAboveMarks) {
  struct Case {
    int earlier, later, expected;
  };
  // clang-format off
  const Case cases[] = {
      {217, 225, 239},  // vowel then tone
      {225, 217, 239},  // tone then vowel
      {248, 221, 235},  // glyph keeps its tone, takes the new vowel
      {242, 224, 238},  // glyph keeps its vowel, takes the new tone
      {248, 228, 228},  // no glyph for 219 with 228: the later mark alone
      {218, 220, 220},  // two vowels
      {224, 226, 226},  // two tones
      {223, 225, 225},  // vowel 223 composes with nothing
  };
  // clang-format on
  for (const Case& c : cases) {
    PC_CASE(c.earlier, c.later);
    EXPECT_EQ(merge(static_cast<uint8_t>(c.earlier), static_cast<uint8_t>(c.later)), c.expected);
  }
}

TEST(SecondScript, NormalForm) {
  struct Case {
    std::string in, out;
  };
  // clang-format off
  const Case cases[] = {
      {bytes({161, 225, 217}), bytes({161, 239})},       // tone before vowel
      {bytes({161, 217, 215}), bytes({161, 215, 217})},  // above, then below
      {bytes({161, 215, 216}), bytes({161, 216})},       // two below marks: the later stays
      {bytes({208, 209, 161}), bytes({209, 161})},       // F after F loses the first
      {bytes({204, 205}), bytes({205})},                 // G after G
      {bytes({206, 204}), bytes({206, 204})},            // except 204 after 206
      {bytes({161, 217, 225, 226}), bytes({161, 240})},  // marks merge left to right
      {bytes({217, 161}), bytes({217, 161})},            // nothing before the first
      {"abc", "abc"},
      {"", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    PC_CASE(c.in);
    EXPECT_EQ(codes(normalise(c.in)), codes(c.out));
  }
}

TEST(SecondScript, OrderRulesForFAndG) {
  struct Case {
    bool has_before;
    int before, ch;
    bool refused;
  };
  // clang-format off
  const Case cases[] = {
      {false, 0, 208, false},  // nothing before the first position
      {true, 209, 208, true},  // F after F
      {true, 161, 208, false},
      {true, 'a', 204, true},  // G after ASCII
      {true, 213, 205, true},
      {true, 214, 205, true},
      {true, 210, 205, true},  // G after F
      {true, 205, 206, true},  // G after G
      {true, 206, 204, false},  // the one G pair allowed
      {true, 161, 204, false},
      {true, 'a', 161, false},  // other characters have no rule
  };
  // clang-format on
  for (const Case& c : cases) {
    PC_CASE(c.has_before, c.before, c.ch);
    EXPECT_EQ(order_refuses(c.has_before, static_cast<uint8_t>(c.before), static_cast<uint8_t>(c.ch)),
              c.refused);
  }
}

TEST(SecondScript, KeyboardTable) {
  // clang-format off
  const std::vector<std::pair<char, int>> cases = {
      {' ', 32}, {'d', 161}, {'6', 215}, {'1', 195}, {']', 195}, {'&', 235}, {'~', 126},
      {'@', 49}, {'`', 96},  {'z', 186}, {'A', 194}, {'_', 56},  {'N', 228}, {'|', 124},
  };
  // clang-format on
  for (auto [key, code] : cases) {
    PC_CASE(key);
    EXPECT_EQ(map_key(static_cast<uint8_t>(key)), code);
  }
  EXPECT_EQ(map_key(127), 0);
  EXPECT_EQ(map_key(161), 161);
  EXPECT_EQ(map_key(13), 13);
}

TEST(SecondScript, DisplayWidthCountsMarksOut) {
  EXPECT_EQ(display_width(bytes({161, 239})), 1u);
  EXPECT_EQ(display_width(bytes({161, 215, 217, 162})), 2u);
  EXPECT_EQ(display_width("abc"), 3u);
}

}  // namespace
}  // namespace screenlib::script
