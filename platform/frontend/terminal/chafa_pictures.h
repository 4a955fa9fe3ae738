#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontend/terminal/picture_area.h"
#include "platform/frontend/terminal/terminal_graphics.h"

namespace pc {

// The terminal's pictures made by libchafa: images in kitty's graphics
// protocol, sixel or iTerm2's inline images, and the symbols (one character
// and two colours a cell) that approach a picture in text. Pictures come in as
// RGB, three bytes a pixel, already at the size they are shown at, so that
// chafa does not scale them again.
class ChafaPictures {
 public:
  ChafaPictures();
  ~ChafaPictures();
  ChafaPictures(const ChafaPictures&) = delete;
  ChafaPictures& operator=(const ChafaPictures&) = delete;

  // False in a build without libchafa: then nothing here draws, and the
  // graphics modes show as the text renderer's Braille dots.
  static bool available();

  // The bytes that show `rgb` (`width` x `height` pixels) over `area` cells from
  // the cursor, as `how` (kitty, sixel or iterm2) has it. kitty's images leave
  // the cursor where it was and are answered by no reply.
  std::string image(TerminalGraphics how, const std::vector<uint8_t>& rgb, int width, int height,
                    PictureArea area);

  struct Symbol {
    char32_t ch = U' ';
    uint32_t fg = 0;  // 0xRRGGBB
    uint32_t bg = 0;
    friend bool operator==(const Symbol&, const Symbol&) = default;
  };
  // `rgb` (8 x 8 pixels a cell of `area`) as symbols, row by row: quadrants and
  // half blocks, which nearly every font has, or with `sextants` their 2x3 forms.
  std::vector<Symbol> symbols(bool sextants, const std::vector<uint8_t>& rgb, PictureArea area);
  static constexpr int kSymbolCellPixels = 8;

 private:
  struct Chafa;
  Chafa* chafa_;
};

}  // namespace pc
