/*
 * Resizes a graphics screen by working out, separately for columns and rows, which source pixels
 * lie under each output pixel, then picking one colour number for it. RGB comes in only
 * afterwards, through a table of 16 entries, so colours are never blended. A missing mode or a
 * size of zero or less gives empty colours, which the RGB step passes on as an empty vector.
 */
#include "platform/frontend/terminal/graphics_scaling.h"

#include <algorithm>
#include <array>

#include "platform/frontend/png/screen_render.h"

namespace pc {

namespace {

// The source pixels [first[i], first[i] + count[i]) under each of `to` pixels
// along a line of `from`: at least one, the nearest when growing.
struct Spans {
  std::vector<int> first;
  std::vector<int> count;
};

Spans spans(int from, int to) {
  Spans s;
  s.first.resize(static_cast<size_t>(to));
  s.count.resize(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    // Each end is the next begin, so shrinking skips no source pixel: 8 to 3 gives [0, 2), [2, 5),
    // [5, 8).
    int begin = static_cast<int>(static_cast<long>(i) * from / to);
    int end = static_cast<int>(static_cast<long>(i + 1) * from / to);
    s.first[static_cast<size_t>(i)] = begin;
    // Growing can leave begin equal to end: 2 to 5 gives firsts 0, 0, 0, 1, 1, each with count 1.
    // As begin stays below `from`, the raised count never reaches past the line.
    s.count[static_cast<size_t>(i)] = std::max(end - begin, 1);
  }
  return s;
}

}  // namespace

GraphicsPixels resample_graphics(const GraphicsPixels& pixels, int width, int height) {
  GraphicsPixels out;
  out.mode = pixels.mode;
  if (!pixels.mode || width <= 0 || height <= 0 || pixels.width <= 0 || pixels.height <= 0) return out;
  out.width = width;
  out.height = height;
  out.colours.resize(static_cast<size_t>(width) * height);
  Spans across = spans(pixels.width, width);
  Spans down = spans(pixels.height, height);
  uint8_t* to = out.colours.data();
  for (int y = 0; y < height; ++y) {
    int y0 = down.first[static_cast<size_t>(y)];
    int ny = down.count[static_cast<size_t>(y)];
    for (int x = 0; x < width; ++x) {
      int x0 = across.first[static_cast<size_t>(x)];
      int nx = across.count[static_cast<size_t>(x)];
      uint8_t colour = 0;
      if (nx == 1 && ny == 1) {
        colour = pixels.at(x0, y0) & 15;
      } else {
        std::array<int, 16> seen{};
        int most = 0;
        for (int sy = y0; sy < y0 + ny; ++sy) {
          for (int sx = x0; sx < x0 + nx; ++sx) {
            uint8_t c = pixels.at(sx, sy) & 15;
            if (c == 0) continue;
            // On a tie the colour that got to the count first stays: 4, 2, 2, 4 gives 2.
            if (++seen[c] > most) {
              most = seen[c];
              colour = c;
            }
          }
        }
      }
      *to++ = colour;
    }
  }
  return out;
}

std::vector<uint8_t> scale_graphics(const GraphicsPixels& pixels, int width, int height) {
  std::vector<uint8_t> out;
  GraphicsPixels scaled = resample_graphics(pixels, width, height);
  // Covers a picture without a mode too, so `*pixels.mode` below has a value.
  if (scaled.colours.empty()) return out;
  std::array<Rgb, 16> colours{};
  for (int c = 0; c < 16; ++c)
    colours[static_cast<size_t>(c)] = graphics_colour(*pixels.mode, static_cast<uint8_t>(c));
  out.resize(scaled.colours.size() * 3);
  uint8_t* to = out.data();
  for (uint8_t c : scaled.colours) {
    Rgb rgb = colours[c];
    *to++ = rgb.r;
    *to++ = rgb.g;
    *to++ = rgb.b;
  }
  return out;
}

}  // namespace pc
