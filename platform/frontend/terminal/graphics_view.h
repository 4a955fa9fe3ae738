#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/terminal/chafa_pictures.h"
#include "platform/frontend/terminal/graphics_text.h"
#include "platform/frontend/terminal/picture_area.h"
#include "platform/frontend/terminal/renderer.h"
#include "platform/frontend/terminal/terminal_graphics.h"
#include "platform/machine/graphics_pixels.h"

namespace pc {

// The graphics modes on the terminal: the screen's real pixels as an image
// (kitty, sixel, iTerm2) or as coloured symbols, in the largest block of cells
// with the PC monitor's 4:3 aspect, from the top-left corner. Like the text
// renderer it does no I/O: render() appends one frame's bytes, and nothing when
// the terminal shows the picture already.
//
// Invariant: when drawn_, the terminal shows last_ as how_ has it (for symbols:
// shadow_, cell for cell), and the rest of the screen is blank; kitty_used_
// once any kitty image may be on the screen.
class GraphicsView {
 public:
  explicit GraphicsView(ColourDepth depth);
  ~GraphicsView();
  GraphicsView(const GraphicsView&) = delete;
  GraphicsView& operator=(const GraphicsView&) = delete;

  void set_synchronized(bool on) { synchronized_ = on; }
  // The terminal's size in cells and in pixels a cell, and how it shows
  // pictures; a change draws the whole picture again.
  void set_terminal(int cols, int rows, CellSize cell, TerminalGraphics how);
  TerminalGraphics how() const { return how_; }
  // The terminal's contents are unknown (the view starts, the program comes
  // back from a stop): the next render draws everything.
  void invalidate() { drawn_ = false; }
  bool drawn() const { return drawn_; }

  void render(const GraphicsPixels& pixels, std::string& out);
  // The text view takes the screen over and clears it, which takes sixel and
  // iTerm2 images and symbols with it; kitty's images are deleted here.
  void leave(std::string& out);

  // The restore on every way out deletes kitty's images: this leaves the last
  // picture on the cells beneath, in symbols, so that it stays above the prompt.
  bool image_goes_at_exit() const { return kitty_used_; }
  void render_last_picture(const GraphicsPixels& pixels, std::string& out);

  // For the restore: what ends an image cut off by a signal (so that the rest
  // of the restore is not taken for its data) and deletes kitty's images.
  // Sixel and iTerm2 images are part of the screen's cells and stay, as the
  // last picture.
  std::string removal_sequence() const;
  // Default colours and the cursor on the line below the picture, so that the
  // prompt follows it.
  std::string exit_sequence() const;
  // The cells the picture takes. Sixel and iTerm2 images leave the last row
  // free: the terminal puts the cursor below an image and would scroll.
  PictureArea area() const;

  // Frames larger than this go out in synchronized output, when the terminal has it.
  static constexpr size_t kSyncThreshold = 256;

 private:
  ChafaPictures& pictures();
  // The pixels a cell of the image has: the terminal's own, fewer for kitty
  // and iTerm2 on a very large terminal (they scale the image to its cells).
  CellSize image_cell() const;
  void draw_symbols(const GraphicsPixels& pixels, PictureArea area, bool sextants, std::string& out);
  void set_colours(uint32_t fg, uint32_t bg, std::string& out);
  // The cells around the picture erased in `ground`.
  void frame_picture(PictureArea area, uint32_t ground, std::string& out);

  ColourDepth depth_;
  bool synchronized_ = false;
  int cols_ = 80;
  int rows_ = 25;
  CellSize cell_;
  TerminalGraphics how_ = TerminalGraphics::symbols;
  std::unique_ptr<ChafaPictures> pictures_;          // made at the first picture
  std::unique_ptr<GraphicsTextFinder> text_finder_;  // made at the first symbols

  bool drawn_ = false;
  bool kitty_used_ = false;
  bool image_used_ = false;  // any image may have been on its way
  const GraphicsModeInfo* last_mode_ = nullptr;
  std::vector<uint8_t> last_;
  std::vector<ChafaPictures::Symbol> shadow_;  // a cell of character 0: not known
  bool colours_known_ = false;
  uint32_t fg_ = 0;
  uint32_t bg_ = 0;
};

}  // namespace pc
