/*
 * Builds each line of a dialog box as one string and writes it from column 1, so the margin is
 * written as blanks over whatever stood there.
 */
#include "generator/dialog_frame.h"

#include <string>
#include <string_view>

#include "platform/pc.h"

namespace generator {
namespace {

// Code page 437 single-line box pieces.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4', kVertical = '\xB3', kLeftTee = '\xC3', kRightTee = '\xB4';

std::string BoxLine(std::size_t margin, char left, std::string_view content, char fill, char right,
                    std::size_t inside) {
  std::string line(margin, ' ');
  line += left;
  std::string body(content);
  // The resize both cuts and pads: with 57 inside, a text of 60 characters loses its last 3, and
  // an empty one becomes 57 fill characters, which makes the borders and dividers.
  body.resize(inside, fill);
  line += body;
  line += right;
  return line;
}

}  // namespace

void DrawBox(pc::Console& con, std::span<const char* const> rows, std::size_t margin, std::size_t inside) {
  int row = 2;
  con.goto_xy(1, row);
  con.write(BoxLine(margin, kTopLeft, "", kHorizontal, kTopRight, inside));
  for (const char* content : rows) {
    con.goto_xy(1, ++row);
    con.write(content == nullptr ? BoxLine(margin, kLeftTee, "", kHorizontal, kRightTee, inside)
                                 : BoxLine(margin, kVertical, content, ' ', kVertical, inside));
  }
  con.goto_xy(1, ++row);
  con.write(BoxLine(margin, kBottomLeft, "", kHorizontal, kBottomRight, inside));
}

}  // namespace generator
