#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace generator {

// The keys the generator's dialogs answer to, as getfield returns them.
inline constexpr std::uint16_t kEnter = 13;
inline constexpr std::uint16_t kEsc = 27;
inline constexpr std::uint16_t kUp = 328;
inline constexpr std::uint16_t kDown = 336;

// The attribute of an answer being typed.
inline constexpr std::uint16_t kAnswerAttr = 112;

// Code page 437 single-line box pieces.
inline constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
inline constexpr char kHorizontal = '\xC4', kVertical = '\xB3', kLeftTee = '\xC3', kRightTee = '\xB4';

// One line of a box: `left`, then `content` cut or filled with `fill` to
// `inside` characters, then `right`.
inline std::string BoxLine(char left, std::string_view content, char fill, char right, std::size_t inside) {
  std::string line(1, left);
  std::string body(content);
  body.resize(inside, fill);
  line += body;
  line += right;
  return line;
}

}  // namespace generator
