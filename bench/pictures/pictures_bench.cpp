// The cost of a graphics mode's picture in the terminal, frame by frame, for
// each way of showing it: the graphics view (scaling, the library's encoding,
// the cells that changed) against the library alone encoding the same picture
// already scaled and converted (the least any front-end built on it can
// spend). A sprite moves over a VGA screen with a graph on it, as in
// xorsprite2 and assayfit; every frame changes.
//
//   pictures_bench [rounds]
#include <chafa.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/frontend/terminal/graphics_scaling.h"
#include "platform/frontend/terminal/graphics_view.h"
#include "platform/frontend/terminal/picture_area.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr pc::CellSize kCell{9, 18};
constexpr int kFrames = 40;

// A VGA screen: axes and a rising line, and a 14 x 8 box at step `i` of its
// sweep along row 300.
pc::GraphicsPixels frame(int i) {
  pc::GraphicsPixels p;
  p.mode = pc::graphics_mode_info(0x12);
  p.width = 640;
  p.height = 480;
  p.colours.assign(static_cast<size_t>(p.width) * p.height, 0);
  auto set = [&](int x, int y, uint8_t c) { p.colours[static_cast<size_t>(y) * p.width + x] = c; };
  for (int y = 0; y < 191; ++y) set(0, y, 15);
  for (int x = 0; x < 321; ++x) set(x, 190, 15);
  for (int x = 3; x < 210; ++x) set(x, 187 - (x - 3) * 132 / 206, 15);
  for (int y = 300; y < 308; ++y)
    for (int x = i * 14; x < i * 14 + 14; ++x) set(x, y, 14);
  return p;
}

struct Way {
  const char* name;
  pc::TerminalGraphics how;
  ChafaPixelMode mode;
};

// The library alone: one canvas of the view's size and settings, drawn from
// pixels already scaled and in RGBA, and printed (images) or read cell by
// cell (symbols).
struct Bound {
  std::vector<std::vector<uint8_t>> rgba;
  int width = 0;
  int height = 0;
  pc::PictureArea area;
  Way way;
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  ChafaSymbolMap* symbols = chafa_symbol_map_new();

  Bound(const Way& w, pc::PictureArea a, const std::vector<pc::GraphicsPixels>& frames) : area(a), way(w) {
    bool image = w.mode != CHAFA_PIXEL_MODE_SYMBOLS;
    width = image ? a.cols * kCell.width : a.cols * 8;
    height = image ? a.rows * kCell.height : a.rows * 8;
    chafa_symbol_map_add_by_tags(
        symbols,
        static_cast<ChafaSymbolTags>(
            CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF |
            (w.how == pc::TerminalGraphics::sextants ? CHAFA_SYMBOL_TAG_SEXTANT : CHAFA_SYMBOL_TAG_QUAD)));
    for (const pc::GraphicsPixels& f : frames) {
      std::vector<uint8_t> rgb = pc::scale_graphics(f, width, height);
      std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
      for (size_t from = 0, to = 0; to < out.size(); from += 3, to += 4) {
        out[to] = rgb[from];
        out[to + 1] = rgb[from + 1];
        out[to + 2] = rgb[from + 2];
        out[to + 3] = 0xFF;
      }
      rgba.push_back(std::move(out));
    }
  }
  ~Bound() {
    chafa_symbol_map_unref(symbols);
    chafa_term_info_unref(info);
  }
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;

  size_t run() const {
    size_t bytes = 0;
    for (const std::vector<uint8_t>& pixels : rgba) {
      ChafaCanvasConfig* config = chafa_canvas_config_new();
      chafa_canvas_config_set_geometry(config, area.cols, area.rows);
      chafa_canvas_config_set_pixel_mode(config, way.mode);
      chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
      chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
      if (way.mode == CHAFA_PIXEL_MODE_SYMBOLS) {
        chafa_canvas_config_set_symbol_map(config, symbols);
        chafa_canvas_config_set_work_factor(config, 0.2F);
      } else {
        chafa_canvas_config_set_cell_geometry(config, kCell.width, kCell.height);
      }
      ChafaCanvas* canvas = chafa_canvas_new(config);
      chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.data(), width, height,
                                   width * 4);
      if (way.mode == CHAFA_PIXEL_MODE_SYMBOLS) {
        for (int y = 0; y < area.rows; ++y)
          for (int x = 0; x < area.cols; ++x) bytes += chafa_canvas_get_char_at(canvas, x, y) != U' ';
      } else {
        GString* printed = chafa_canvas_print(canvas, info);
        bytes += printed->len;
        g_string_free(printed, TRUE);
      }
      chafa_canvas_unref(canvas);
      chafa_canvas_config_unref(config);
    }
    return bytes;
  }
};

// The graphics view drawing every frame after a first whole picture.
size_t ours(const Way& w, const std::vector<pc::GraphicsPixels>& frames, size_t& bytes) {
  pc::GraphicsView view(pc::ColourDepth::truecolor);
  view.set_terminal(kCols, kRows, kCell, w.how);
  std::string first;
  view.render(frame(kFrames), first);
  bytes = 0;
  for (const pc::GraphicsPixels& f : frames) {
    std::string out;
    view.render(f, out);
    bytes += out.size();
  }
  return bytes;
}

double seconds_of(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  chafa_set_n_threads(1);  // as the front-end has it
  std::vector<pc::GraphicsPixels> frames;
  for (int i = 0; i < kFrames; ++i) frames.push_back(frame(i));
  const Way ways[] = {
      {"kitty", pc::TerminalGraphics::kitty, CHAFA_PIXEL_MODE_KITTY},
      {"sixel", pc::TerminalGraphics::sixel, CHAFA_PIXEL_MODE_SIXELS},
      {"symbols", pc::TerminalGraphics::symbols, CHAFA_PIXEL_MODE_SYMBOLS},
      {"sextants", pc::TerminalGraphics::sextants, CHAFA_PIXEL_MODE_SYMBOLS},
  };
  std::printf(
      "%d frames of a moving sprite on VGA 640x480, an 80x25 terminal of 9x18-pixel cells, %d rounds\n",
      kFrames, rounds);
  std::printf("%-9s %12s %12s %14s %22s\n", "way", "ours ms/fr", "bound ms/fr", "ours bytes/fr",
              "ratio median [range]");
  for (const Way& w : ways) {
    pc::GraphicsView probe(pc::ColourDepth::truecolor);
    probe.set_terminal(kCols, kRows, kCell, w.how);
    Bound bound(w, probe.area(), frames);
    std::vector<double> ratios;
    std::vector<double> our_times;
    std::vector<double> bound_times;
    size_t bytes = 0;
    for (int r = 0; r < rounds; ++r) {
      // The two sides take turns going first.
      double t_ours = 0;
      double t_bound = 0;
      for (int side = 0; side < 2; ++side) {
        bool ours_now = (side == 0) == (r % 2 == 0);
        auto start = Clock::now();
        if (ours_now)
          ours(w, frames, bytes);
        else
          bound.run();
        (ours_now ? t_ours : t_bound) = seconds_of(Clock::now() - start);
      }
      our_times.push_back(t_ours);
      bound_times.push_back(t_bound);
      ratios.push_back(t_ours / t_bound);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(our_times.begin(), our_times.end());
    std::sort(bound_times.begin(), bound_times.end());
    auto median = [](const std::vector<double>& v) { return v[v.size() / 2]; };
    std::printf("%-9s %12.2f %12.2f %14zu %10.2f [%.2f-%.2f]\n", w.name, median(our_times) * 1000 / kFrames,
                median(bound_times) * 1000 / kFrames, bytes / kFrames, median(ratios), ratios.front(),
                ratios.back());
  }
  return 0;
}
