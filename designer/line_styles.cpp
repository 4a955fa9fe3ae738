#include "designer/line_styles.h"

namespace designer {

const std::array<LineStyle, kLineStyleCount> kLineStyles = {{
    {"Single", 'S', 179, 179, 196, 196},
    {"Double", 'D', 186, 186, 205, 205},
    {"Block ", 'B', 219, 219, 219, 219},
    {"Dash  ", 'H', 124, 124, 45, 45},
    {"Cement", 'C', 177, 177, 177, 177},
    {"Card  ", 'A', 176, 176, 176, 176},
    {"Brick ", 'K', 178, 178, 178, 178},
    // The half blocks follow the direction of movement, so a rectangle drawn
    // clockwise keeps its solid halves on the inside.
    {"Archie", 'E', 222, 221, 220, 223},
    {"Mixdub", 'M', 179, 179, 205, 205},
    {"Mixsig", 'G', 186, 186, 196, 196},
}};

const LineStyle* style_by_letter(char letter) {
  for (const LineStyle& style : kLineStyles) {
    if (style.letter == letter) return &style;
  }
  return nullptr;
}

std::optional<uint8_t> line_char(char letter, Direction direction) {
  const LineStyle* style = style_by_letter(letter);
  if (style == nullptr) return std::nullopt;
  switch (direction) {
    case Direction::up: return style->up;
    case Direction::down: return style->down;
    case Direction::left: return style->left;
    case Direction::right: return style->right;
  }
  return std::nullopt;
}

namespace {

// The one-cell pieces of the box-drawing styles, in F1-F9 order.
struct BoxPieces {
  char letter;
  std::array<uint8_t, 9> codes;
};

constexpr std::array<BoxPieces, 4> kBoxPieces = {{
    {'S', {218, 191, 192, 217, 195, 180, 194, 193, 197}},
    {'D', {201, 187, 200, 188, 204, 185, 203, 202, 206}},
    {'M', {213, 184, 212, 190, 198, 181, 209, 207, 216}},
    {'G', {214, 183, 211, 189, 199, 182, 210, 208, 215}},
}};

Piece one_cell(uint8_t ch) {
  Piece piece;
  piece.cells[0] = {0, 0, ch};
  piece.count = 1;
  return piece;
}

Piece cells(std::initializer_list<PieceCell> list) {
  Piece piece;
  for (const PieceCell& cell : list) piece.cells[static_cast<size_t>(piece.count++)] = cell;
  return piece;
}

// The half-block style has two-cell corners and one odd left tee that starts a
// row above the cursor and leaves the cursor cell alone; it has no other tees
// and no cross.
Piece archie_piece(PieceKey key) {
  switch (key) {
    case PieceKey::top_left: return cells({{0, 0, 222}, {1, 0, 223}});
    case PieceKey::top_right: return cells({{0, 0, 223}, {1, 0, 221}});
    case PieceKey::bottom_left: return cells({{0, 0, 222}, {1, 0, 220}});
    case PieceKey::bottom_right: return cells({{0, 0, 220}, {1, 0, 221}});
    case PieceKey::left_tee: return cells({{0, -1, 222}, {1, 0, 222}, {2, 0, 223}});
    default: return {};
  }
}

}  // namespace

Piece piece_for(char letter, PieceKey key) {
  if (letter == 'E') return archie_piece(key);
  for (const BoxPieces& box : kBoxPieces) {
    if (box.letter == letter) return one_cell(box.codes[static_cast<size_t>(key)]);
  }
  return {};
}

}  // namespace designer
