#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace designer {

// One line style: the name shown at column 70 of row 1 (always six characters),
// the letter the drawing code keys on, and the character drawn for each direction
// of cursor movement.
struct LineStyle {
  std::string_view name;
  char letter;
  uint8_t up, down, left, right;
};

inline constexpr int kLineStyleCount = 10;

// In the order Tab walks through them.
extern const std::array<LineStyle, kLineStyleCount> kLineStyles;

enum class Direction { up, down, left, right };

// The style with this letter, or nothing for a letter that is none of the ten
// (the designer starts with no letter, so nothing is drawn before the first Tab).
const LineStyle* style_by_letter(char letter);

// The character a move in `direction` draws in the cell moved to.
std::optional<uint8_t> line_char(char letter, Direction direction);

// F1-F9: corners (top-left, top-right, bottom-left, bottom-right), tees (left,
// right, top, bottom) and the cross.
enum class PieceKey {
  top_left,
  top_right,
  bottom_left,
  bottom_right,
  left_tee,
  right_tee,
  top_tee,
  bottom_tee,
  cross
};

// One cell a piece writes, relative to the cursor.
struct PieceCell {
  int dx;
  int dy;
  uint8_t ch;
};

// A piece is at most three cells; styles without pieces give an empty one.
struct Piece {
  std::array<PieceCell, 3> cells{};
  int count = 0;
};

Piece piece_for(char letter, PieceKey key);

}  // namespace designer
