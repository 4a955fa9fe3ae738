#include "platform/frontend/terminal/graphics_view.h"

#include <algorithm>

#include "platform/frontend/png/screen_render.h"
#include "platform/frontend/terminal/graphics_scaling.h"
#include "platform/frontend/terminal/graphics_text.h"
#include "platform/frontend/terminal/thin_lines.h"
#include "platform/machine/cp437.h"

namespace pc {

namespace {

// Deletes every image on the screen and frees its pixels; no reply.
constexpr std::string_view kKittyDelete = "\x1b_Ga=d,d=A,q=2\x1b\\";
constexpr std::string_view kKittyEndChunks = "\x1b_Gm=0,q=2\x1b\\";
constexpr std::string_view kStringTerminator = "\x1b\\";
// kitty and iTerm2 scale an image to its cells themselves: wider than this it
// would only cost bytes.
constexpr int kMaxScaledImageWidth = 1280;
// The cell a forced sixel assumes when the terminal does not tell its own.
constexpr CellSize kUsualCell{8, 16};

void append_number(std::string& out, uint32_t n) { out += std::to_string(n); }

// The PC colour nearest to `rgb`, for a terminal of 16 colours.
uint8_t nearest_pc_colour(uint32_t rgb) {
  auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  uint8_t best = 0;
  long best_distance = -1;
  for (uint8_t c = 0; c < 16; ++c) {
    uint32_t pc = pc_colour_rgb(c);
    long d = 0;
    for (int shift : {16, 8, 0}) {
      long delta = channel(rgb, shift) - channel(pc, shift);
      d += delta * delta;
    }
    if (best_distance < 0 || d < best_distance) {
      best_distance = d;
      best = c;
    }
  }
  return best;
}

// `fine` (2 x 2 or 2 x 3 pixels a cell of `a`) grown to the library's cells of
// 8 x 8 pixels in solid blocks, split where its symbols split a cell: halves,
// and for sextants rows of 3, 2 and 3 pixels.
std::vector<uint8_t> symbol_canvas(const GraphicsPixels& fine, PictureArea a, bool sextants) {
  constexpr int kCell = ChafaPictures::kSymbolCellPixels;
  static_assert(kCell == 8, "the splits below are of 8 pixels");
  constexpr int kSextantRow[kCell] = {0, 0, 0, 1, 1, 2, 2, 2};
  int width = a.cols * kCell;
  int height = a.rows * kCell;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  if (!fine.mode || fine.colours.empty()) return rgb;
  uint8_t* to = rgb.data();
  for (int y = 0; y < height; ++y) {
    int in_cell = y % kCell;
    int fy = (y / kCell) * (sextants ? 3 : 2) + (sextants ? kSextantRow[in_cell] : in_cell / (kCell / 2));
    for (int x = 0; x < width; ++x) {
      Rgb c = graphics_colour(*fine.mode, fine.at(x / (kCell / 2), fy));
      *to++ = c.r;
      *to++ = c.g;
      *to++ = c.b;
    }
  }
  return rgb;
}

uint32_t packed(const GraphicsModeInfo& mode, uint8_t colour) {
  Rgb c = graphics_colour(mode, colour);
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// The pixels without the glyphs of `runs`, which are shown as characters.
GraphicsPixels without_text(const GraphicsPixels& pixels, const std::vector<TextRun>& runs) {
  GraphicsPixels out = pixels;
  for (const TextRun& run : runs) {
    for (size_t i = 0; i < run.text.size(); ++i) {
      if (run.text[i] == ' ') continue;
      int x = run.x + 8 * static_cast<int>(i);
      for (int y = run.y; y < run.y + 8; ++y)
        std::fill_n(out.colours.begin() + static_cast<long>(y) * out.width + x, 8, uint8_t{0});
    }
  }
  return out;
}

// Cells that hold a thin line or dots get its line character or Braille.
void draw_thin_lines(const GraphicsPixels& pixels, PictureArea a, std::vector<ChafaPictures::Symbol>& cells) {
  for (int row = 0; row < a.rows; ++row) {
    int y0 = row * pixels.height / a.rows;
    int y1 = (row + 1) * pixels.height / a.rows;
    for (int col = 0; col < a.cols; ++col) {
      int x0 = col * pixels.width / a.cols;
      int x1 = (col + 1) * pixels.width / a.cols;
      ThinLine line;
      if (!thin_line_cell(pixels, x0, y0, x1, y1, line)) continue;
      cells[static_cast<size_t>(row) * a.cols + col] =
          ChafaPictures::Symbol{line.ch, packed(*pixels.mode, line.fg), packed(*pixels.mode, line.bg)};
    }
  }
}

// The text in characters, a run in the row of its middle from the column of
// its start, one character a cell: a cell is wider than the font's 8 pixels
// on most terminals, so a run takes more cells than its pixels did, and a
// later run on the same row starts after it.
void place_text(const GraphicsPixels& pixels, const std::vector<TextRun>& runs, PictureArea a,
                std::vector<ChafaPictures::Symbol>& cells) {
  std::vector<int> next_free(static_cast<size_t>(a.rows), 0);
  uint32_t ground = packed(*pixels.mode, 0);
  for (const TextRun& run : runs) {
    int row = (run.y + 4) * a.rows / pixels.height;
    if (row >= a.rows) continue;
    int col = std::max(run.x * a.cols / pixels.width, next_free[static_cast<size_t>(row)]);
    for (size_t i = 0; i < run.text.size() && col < a.cols; ++i, ++col) {
      cells[static_cast<size_t>(row) * a.cols + col] = ChafaPictures::Symbol{
          static_cast<char32_t>(run.text[i]), packed(*pixels.mode, run.colours[i]), ground};
    }
    next_free[static_cast<size_t>(row)] = col;
  }
}

}  // namespace

GraphicsView::GraphicsView(ColourDepth depth) : depth_(depth) {}
GraphicsView::~GraphicsView() = default;

ChafaPictures& GraphicsView::pictures() {
  if (!pictures_) pictures_ = std::make_unique<ChafaPictures>();
  return *pictures_;
}

void GraphicsView::set_terminal(int cols, int rows, CellSize cell, TerminalGraphics how) {
  if (cols == cols_ && rows == rows_ && cell == cell_ && how == how_) return;
  cols_ = cols;
  rows_ = rows;
  cell_ = cell;
  how_ = how;
  drawn_ = false;
}

PictureArea GraphicsView::area() const {
  bool keeps_last_row = (how_ == TerminalGraphics::sixel || how_ == TerminalGraphics::iterm2) && rows_ > 1;
  return fit_picture(cols_, keeps_last_row ? rows_ - 1 : rows_, cell_);
}

CellSize GraphicsView::image_cell() const {
  CellSize cell = cell_.known() ? cell_ : kUsualCell;
  if (how_ == TerminalGraphics::sixel) return cell;
  int width = area().cols * cell.width;
  if (width <= kMaxScaledImageWidth) return cell;
  return CellSize{std::max(1, cell.width * kMaxScaledImageWidth / width),
                  std::max(1, cell.height * kMaxScaledImageWidth / width)};
}

void GraphicsView::render(const GraphicsPixels& pixels, std::string& out) {
  if (drawn_ && pixels.mode == last_mode_ && pixels.colours == last_) return;
  std::string body;
  PictureArea a = area();
  if (!drawn_) {
    // A cleared screen without a cursor; the cells around the picture in the
    // screen's colour 0, as the PC's monitor shows the border of its picture,
    // not in the terminal's own background (a white frame on a light one).
    body += "\x1b[0m\x1b[2J\x1b[?25l";
    colours_known_ = false;
    shadow_.clear();
    if (kitty_used_) body += kKittyDelete;
    if (pixels.mode) frame_picture(a, packed(*pixels.mode, 0), body);
  }
  if (is_image(how_)) {
    CellSize px = image_cell();
    int width = a.cols * px.width;
    int height = a.rows * px.height;
    std::vector<uint8_t> rgb = scale_graphics(pixels, width, height);
    // The old image goes in the same frame as the new one comes.
    if (how_ == TerminalGraphics::kitty && drawn_) body += kKittyDelete;
    kitty_used_ = kitty_used_ || how_ == TerminalGraphics::kitty;
    image_used_ = true;
    body += "\x1b[H";
    body += pictures().image(how_, rgb, width, height, a);
    colours_known_ = false;  // sixel sets colours of its own
  } else {
    draw_symbols(pixels, a, how_ == TerminalGraphics::sextants, body);
  }
  drawn_ = true;
  last_mode_ = pixels.mode;
  last_ = pixels.colours;
  bool wrap = synchronized_ && body.size() >= kSyncThreshold;
  if (wrap) out += "\x1b[?2026h";
  out += body;
  if (wrap) out += "\x1b[?2026l";
}

void GraphicsView::draw_symbols(const GraphicsPixels& pixels, PictureArea a, bool sextants,
                                std::string& out) {
  // First down to the symbols' own resolution (2 x 2 a cell, 2 x 3 with
  // sextants), where a thin line keeps its colour, then up to the library's
  // cell in solid blocks: each symbol then matches its cell exactly instead of
  // a line's colour fading into the cell's mean.
  // Text first: its glyphs are taken out of the picture and shown as
  // characters, the rest as symbols, thin lines as lines and dots.
  if (!text_finder_) text_finder_ = std::make_unique<GraphicsTextFinder>(load_graphics_font_rows());
  std::vector<TextRun> runs = text_finder_->find(pixels);
  GraphicsPixels rest = without_text(pixels, runs);
  GraphicsPixels fine = resample_graphics(rest, a.cols * 2, a.rows * (sextants ? 3 : 2));
  std::vector<uint8_t> rgb = symbol_canvas(fine, a, sextants);
  std::vector<ChafaPictures::Symbol> cells = pictures().symbols(sextants, rgb, a);
  draw_thin_lines(rest, a, cells);
  place_text(pixels, runs, a, cells);
  if (shadow_.size() != cells.size()) shadow_.assign(cells.size(), ChafaPictures::Symbol{0, 0, 0});
  int cur_row = -1;
  int cur_col = -1;
  for (int row = 0; row < a.rows; ++row) {
    for (int col = 0; col < a.cols; ++col) {
      size_t i = static_cast<size_t>(row) * a.cols + col;
      if (shadow_[i] == cells[i]) continue;
      if (row != cur_row || col != cur_col) {
        out += "\x1b[";
        append_number(out, static_cast<uint32_t>(row + 1));
        out += ';';
        append_number(out, static_cast<uint32_t>(col + 1));
        out += 'H';
      }
      set_colours(cells[i].fg, cells[i].bg, out);
      append_utf8(out, cells[i].ch);
      shadow_[i] = cells[i];
      cur_row = row;
      cur_col = col + 1;
    }
  }
}

void GraphicsView::frame_picture(PictureArea a, uint32_t ground, std::string& out) {
  set_colours(ground, ground, out);
  for (int row = 0; a.cols < cols_ && row < std::min(a.rows, rows_); ++row) {
    out += "\x1b[";
    append_number(out, static_cast<uint32_t>(row + 1));
    out += ';';
    append_number(out, static_cast<uint32_t>(a.cols + 1));
    out += "H\x1b[K";
  }
  if (a.rows < rows_) {
    out += "\x1b[";
    append_number(out, static_cast<uint32_t>(a.rows + 1));
    out += ";1H\x1b[J";
  }
}

void GraphicsView::set_colours(uint32_t fg, uint32_t bg, std::string& out) {
  if (colours_known_ && fg == fg_ && bg == bg_) return;
  std::string params;
  auto colour = [&](bool background, uint32_t rgb) {
    if (!params.empty()) params += ';';
    if (depth_ == ColourDepth::truecolor) {
      params += background ? "48;2;" : "38;2;";
      append_number(params, rgb >> 16);
      params += ';';
      append_number(params, (rgb >> 8) & 0xFF);
      params += ';';
      append_number(params, rgb & 0xFF);
    } else {
      uint8_t pc = nearest_pc_colour(rgb);
      uint32_t base = background ? (pc >= 8 ? 100 : 40) : (pc >= 8 ? 90 : 30);
      append_number(params, base + pc_colour_ansi(pc));
    }
  };
  if (!colours_known_ || fg != fg_) colour(false, fg);
  if (!colours_known_ || bg != bg_) colour(true, bg);
  out += "\x1b[";
  out += params;
  out += 'm';
  fg_ = fg;
  bg_ = bg;
  colours_known_ = true;
}

void GraphicsView::leave(std::string& out) {
  if (kitty_used_) out += kKittyDelete;
  drawn_ = false;
}

void GraphicsView::render_last_picture(const GraphicsPixels& pixels, std::string& out) {
  // Written beneath the image, which hides it until the restore deletes the image.
  shadow_.clear();
  colours_known_ = false;
  draw_symbols(pixels, area(), false, out);
  drawn_ = false;
}

std::string GraphicsView::removal_sequence() const {
  std::string out;
  // ST ends a sixel (DCS), an iTerm2 image (OSC) or a kitty chunk (APC) that a
  // signal broke off; elsewhere terminals ignore it. kitty then gets the end of
  // a chunked image it may be waiting for (without data it shows nothing, and
  // q=2 keeps the refusal quiet) before the delete.
  if (image_used_) out += kStringTerminator;
  if (kitty_used_) {
    out += kKittyEndChunks;
    out += kKittyDelete;
  }
  return out;
}

std::string GraphicsView::exit_sequence() const {
  std::string out = "\x1b[0m\x1b[";
  int row = area().rows;  // 0-based: the line below the picture
  if (row < rows_) {
    append_number(out, static_cast<uint32_t>(row + 1));
    out += ";1H";
  } else {
    append_number(out, static_cast<uint32_t>(rows_));
    out += ";1H\r\n";
  }
  return out;
}

}  // namespace pc
