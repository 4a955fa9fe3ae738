#include "platform/frontend/terminal/chafa_pictures.h"

#include <chafa.h>

#include <stdexcept>

namespace pc {

namespace {

// Kept to one thread: the pictures are small, and the front-end's signal
// handlers then never meet a worker thread of the library's.
constexpr int kThreads = 1;

// kitty's immediate image as chafa writes it, with C=1 (the cursor stays where
// it was, so an image down to the last row scrolls nothing) and q=2 (no reply,
// which would only come among the keys).
constexpr const char* kKittyBegin = "\x1b_Ga=T,f=%1,s=%2,v=%3,c=%4,r=%5,C=1,q=2,m=1\x1b\\";

ChafaPixelMode pixel_mode(TerminalGraphics how) {
  switch (how) {
    case TerminalGraphics::kitty: return CHAFA_PIXEL_MODE_KITTY;
    case TerminalGraphics::sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case TerminalGraphics::iterm2: return CHAFA_PIXEL_MODE_ITERM2;
    default: return CHAFA_PIXEL_MODE_SYMBOLS;
  }
}

// One canvas, freed with its configuration whatever happens in between.
struct Canvas {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  ChafaCanvas* canvas = nullptr;
  ~Canvas() {
    if (canvas) chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
  }
  void draw(const std::vector<uint8_t>& rgb, int width, int height) {
    canvas = chafa_canvas_new(config);
    if (!canvas) throw std::runtime_error("libchafa cannot make a canvas");
    // Handed over as opaque RGBA: the library's image scaler reads three-byte
    // rows whose length is not a multiple of four a byte off on each row,
    // which shears the picture.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t from = 0, to = 0; from + 2 < rgb.size() && to < rgba.size(); from += 3, to += 4) {
      rgba[to] = rgb[from];
      rgba[to + 1] = rgb[from + 1];
      rgba[to + 2] = rgb[from + 2];
      rgba[to + 3] = 0xFF;
    }
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                                 width * 4);
  }
};

}  // namespace

bool ChafaPictures::available() { return true; }

struct ChafaPictures::Chafa {
  ChafaTermInfo* term_info = nullptr;
  ChafaSymbolMap* blocks = nullptr;
  ChafaSymbolMap* sextants = nullptr;
};

ChafaPictures::ChafaPictures() : chafa_(new Chafa) {
  chafa_set_n_threads(kThreads);
  // The library's sequences for a terminal it knows nothing about (it has all
  // three image forms); the answers to our questions decide which is used.
  chafa_->term_info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GError* error = nullptr;
  if (!chafa_term_info_set_seq(chafa_->term_info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1, kKittyBegin,
                               &error)) {
    // The library's own form still shows the image; its cursor move and reply
    // are what would differ, and the decoder reads such a reply.
    g_clear_error(&error);
  }
  chafa_->blocks = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(chafa_->blocks,
                               static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                            CHAFA_SYMBOL_TAG_QUAD | CHAFA_SYMBOL_TAG_HALF));
  chafa_->sextants = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      chafa_->sextants, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                     CHAFA_SYMBOL_TAG_SEXTANT | CHAFA_SYMBOL_TAG_HALF));
}

ChafaPictures::~ChafaPictures() {
  chafa_symbol_map_unref(chafa_->sextants);
  chafa_symbol_map_unref(chafa_->blocks);
  chafa_term_info_unref(chafa_->term_info);
  delete chafa_;
}

std::string ChafaPictures::image(TerminalGraphics how, const std::vector<uint8_t>& rgb, int width, int height,
                                 PictureArea area) {
  Canvas c;
  chafa_canvas_config_set_geometry(c.config, area.cols, area.rows);
  // The cell as the picture's pixels divide it, so that the canvas has the
  // picture's own size and nothing is scaled twice.
  chafa_canvas_config_set_cell_geometry(c.config, width / area.cols, height / area.rows);
  chafa_canvas_config_set_pixel_mode(c.config, pixel_mode(how));
  chafa_canvas_config_set_canvas_mode(c.config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(c.config, CHAFA_DITHER_MODE_NONE);
  c.draw(rgb, width, height);
  GString* printed = chafa_canvas_print(c.canvas, chafa_->term_info);
  std::string bytes(printed->str, printed->len);
  g_string_free(printed, TRUE);
  return bytes;
}

std::vector<ChafaPictures::Symbol> ChafaPictures::symbols(bool sextants, const std::vector<uint8_t>& rgb,
                                                          PictureArea area) {
  Canvas c;
  chafa_canvas_config_set_geometry(c.config, area.cols, area.rows);
  chafa_canvas_config_set_pixel_mode(c.config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(c.config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(c.config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_symbol_map(c.config, sextants ? chafa_->sextants : chafa_->blocks);
  // The cells come as solid blocks split as the symbols split them, which a
  // small share of the library's effort matches exactly (the full effort on
  // sextants costs half a core for a moving picture).
  chafa_canvas_config_set_work_factor(c.config, 0.2F);
  c.draw(rgb, area.cols * kSymbolCellPixels, area.rows * kSymbolCellPixels);
  std::vector<Symbol> cells(static_cast<size_t>(area.cols) * area.rows);
  for (int y = 0; y < area.rows; ++y) {
    for (int x = 0; x < area.cols; ++x) {
      Symbol& s = cells[static_cast<size_t>(y) * area.cols + x];
      s.ch = chafa_canvas_get_char_at(c.canvas, x, y);
      int fg = 0;
      int bg = 0;
      chafa_canvas_get_colors_at(c.canvas, x, y, &fg, &bg);
      // The picture is opaque; a colour the library leaves unset (-1) is black.
      s.fg = fg < 0 ? 0 : static_cast<uint32_t>(fg);
      s.bg = bg < 0 ? 0 : static_cast<uint32_t>(bg);
    }
  }
  return cells;
}

}  // namespace pc
