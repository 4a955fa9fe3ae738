#include "screenlib/second_script.h"

#include <array>

namespace screenlib::script {
namespace {

// Rows are the above vowels 217-223, columns the tone marks 224-228.
constexpr uint8_t kComposition[7][5] = {
    {238, 239, 240, 241, 242},  // 217
    {243, 244, 245, 246, 0},    // 218
    {247, 248, 249, 250, 0},    // 219
    {251, 252, 253, 254, 0},    // 220
    {234, 235, 236, 237, 0},    // 221
    {230, 231, 232, 233, 0},    // 222
    {0, 0, 0, 0, 0},            // 223
};

// Codes 32-127 in order.
constexpr std::array<uint8_t, 96> kKeyMap = {
    32,  35,  46,  50,  51,  52,  235, 165, 54,  55,  53,  57,  191, 162, 211, 187,  // blank .. /
    166, 195, 47,  45,  190, 180, 215, 219, 163, 179, 169, 196, 176, 168, 201, 205,  // 0 .. ?
    49,  194, 229, 167, 173, 172, 210, 170, 223, 177, 227, 198, 197, 63,  228, 214,  // @ .. O
    171, 48,  175, 164, 182, 226, 203, 34,  41,  222, 40,  184, 92,  195, 216, 56,   // P .. _
    96,  189, 217, 209, 161, 207, 178, 208, 225, 193, 224, 206, 199, 181, 220, 183,  // ` .. o
    192, 213, 188, 200, 204, 218, 202, 212, 185, 221, 186, 174, 124, 44,  126, 0,    // p .. 127
};

}  // namespace

uint8_t compose(uint8_t vowel, uint8_t tone) {
  if (!is_above_vowel(vowel) || !is_tone(tone)) return 0;
  return kComposition[vowel - 217][tone - 224];
}

namespace {

// The vowel and the tone a composed glyph is made of; both 0 for any other code.
struct Parts {
  uint8_t vowel = 0, tone = 0;
};

Parts parts_of(uint8_t glyph) {
  if (!is_glyph(glyph)) return {};
  for (int v = 0; v < 7; ++v)
    for (int t = 0; t < 5; ++t)
      if (kComposition[v][t] == glyph) return {static_cast<uint8_t>(217 + v), static_cast<uint8_t>(224 + t)};
  return {};
}

}  // namespace

uint8_t vowel_of(uint8_t mark) { return is_above_vowel(mark) ? mark : parts_of(mark).vowel; }

uint8_t tone_of(uint8_t mark) { return is_tone(mark) ? mark : parts_of(mark).tone; }

uint8_t merge(uint8_t earlier, uint8_t later) {
  uint8_t vowel = vowel_of(later) != 0 ? vowel_of(later) : vowel_of(earlier);
  uint8_t tone = tone_of(later) != 0 ? tone_of(later) : tone_of(earlier);
  if (vowel != 0 && tone != 0) {
    uint8_t glyph = compose(vowel, tone);
    return glyph != 0 ? glyph : later;
  }
  return vowel != 0 ? vowel : tone;
}

size_t combining_count(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += is_combining(static_cast<uint8_t>(c)) ? 1 : 0;
  return n;
}

size_t display_width(std::string_view s) { return s.size() - combining_count(s); }

std::string normalise(std::string_view value) {
  std::string s(value);
  size_t i = 1;  // 0-based index of c; p is s[i - 1]
  while (i < s.size()) {
    auto c = static_cast<uint8_t>(s[i]);
    auto p = static_cast<uint8_t>(s[i - 1]);
    if (is_f(c) && is_f(p)) {
      s.erase(i - 1, 1);
    } else if (is_g(c) && is_g(p) && !(p == 206 && c == 204)) {
      s.erase(i - 1, 1);
    } else if (is_below(c) && is_combining(p)) {
      if (is_below(p)) {
        s.erase(i - 1, 1);
      } else {
        s[i - 1] = static_cast<char>(c);
        s[i] = static_cast<char>(p);
      }
    } else if (is_above(c) && is_above(p)) {
      s[i - 1] = static_cast<char>(merge(p, c));
      s.erase(i, 1);
    } else {
      ++i;
    }
    // After a change i stays: a deletion brings the next character to i, an
    // exchange leaves the above mark at i to be looked at against the below one.
  }
  return s;
}

bool order_refuses(bool has_before, uint8_t before, uint8_t ch) {
  if (!has_before) return false;
  if (is_f(ch)) return is_f(before);
  if (is_g(ch)) {
    if ((before >= 32 && before <= 127) || before == 213 || before == 214 || is_f(before)) return true;
    if (is_g(before)) return !(before == 206 && ch == 204);
  }
  return false;
}

uint8_t map_key(uint8_t ch) { return (ch >= 32 && ch <= 127) ? kKeyMap[ch - 32] : ch; }

}  // namespace screenlib::script
