// libpc_chafa.so: the pictures libchafa makes, behind the one entry point the
// module exports.
#include "platform/frontend/terminal/chafa_module.h"

#include <chafa.h>

#include <stdexcept>
#include <type_traits>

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

using Symbol = ChafaPictures::Symbol;

// The library's state for the pictures of one front-end.
struct Chafa {
  Chafa();
  ~Chafa();
  Chafa(const Chafa&) = delete;
  Chafa& operator=(const Chafa&) = delete;

  std::string image(TerminalGraphics how, const std::vector<uint8_t>& rgb, int width, int height,
                    PictureArea area);
  std::vector<Symbol> symbols(bool sextants, const std::vector<uint8_t>& rgb, PictureArea area);

  ChafaTermInfo* term_info = nullptr;
  ChafaSymbolMap* block_map = nullptr;
  ChafaSymbolMap* sextant_map = nullptr;
};

Chafa::Chafa() {
  chafa_set_n_threads(kThreads);
  // The library's sequences for a terminal it knows nothing about (it has all
  // three image forms); the answers to our questions decide which is used.
  term_info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GError* error = nullptr;
  if (!chafa_term_info_set_seq(term_info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1, kKittyBegin,
                               &error)) {
    // The library's own form still shows the image; its cursor move and reply
    // are what would differ, and the decoder reads such a reply.
    g_clear_error(&error);
  }
  block_map = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(block_map,
                               static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                            CHAFA_SYMBOL_TAG_QUAD | CHAFA_SYMBOL_TAG_HALF));
  sextant_map = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      sextant_map, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                CHAFA_SYMBOL_TAG_SEXTANT | CHAFA_SYMBOL_TAG_HALF));
}

Chafa::~Chafa() {
  chafa_symbol_map_unref(sextant_map);
  chafa_symbol_map_unref(block_map);
  chafa_term_info_unref(term_info);
}

std::string Chafa::image(TerminalGraphics how, const std::vector<uint8_t>& rgb, int width, int height,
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
  GString* printed = chafa_canvas_print(c.canvas, term_info);
  std::string bytes(printed->str, printed->len);
  g_string_free(printed, TRUE);
  return bytes;
}

std::vector<Symbol> Chafa::symbols(bool sextants, const std::vector<uint8_t>& rgb, PictureArea area) {
  Canvas c;
  chafa_canvas_config_set_geometry(c.config, area.cols, area.rows);
  chafa_canvas_config_set_pixel_mode(c.config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(c.config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(c.config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_symbol_map(c.config, sextants ? sextant_map : block_map);
  // The cells come as solid blocks split as the symbols split them, which a
  // small share of the library's effort matches exactly (the full effort on
  // sextants costs half a core for a moving picture).
  chafa_canvas_config_set_work_factor(c.config, 0.2F);
  c.draw(rgb, area.cols * ChafaPictures::kSymbolCellPixels, area.rows * ChafaPictures::kSymbolCellPixels);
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

}  // namespace

}  // namespace pc

extern "C" __attribute__((visibility("default"))) const pc::ChafaModule* pc_chafa_module() {
  static const pc::ChafaModule table{
      .open = []() -> void* { return new pc::Chafa; },
      .close = [](void* chafa) { delete static_cast<pc::Chafa*>(chafa); },
      .image =
          [](void* chafa, pc::TerminalGraphics how, const std::vector<uint8_t>& rgb, int width, int height,
             pc::PictureArea area, std::string& out) {
            out = static_cast<pc::Chafa*>(chafa)->image(how, rgb, width, height, area);
          },
      .symbols =
          [](void* chafa, bool sextants, const std::vector<uint8_t>& rgb, pc::PictureArea area,
             std::vector<pc::Symbol>& out) {
            out = static_cast<pc::Chafa*>(chafa)->symbols(sextants, rgb, area);
          },
  };
  return &table;
}

// The loader calls it through this type.
static_assert(std::is_same_v<pc::ChafaModuleEntry, decltype(&pc_chafa_module)>);
