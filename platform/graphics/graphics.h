#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/graphics/graphics_status.h"
#include "platform/graphics/picture_layout.h"
#include "platform/graphics/pixel_rect.h"
#include "platform/graphics/saved_text_screen.h"
#include "platform/machine/machine.h"

namespace pc {

// The graphics modes the library drives.
enum class GraphicsMode : uint8_t {
  cga_640x200 = 0x06,  // two colours in the CGA's two banks at B800
  ega_640x350 = 0x10,  // sixteen colours on four planes behind A000
  vga_640x480 = 0x12,  // the same, 480 lines
};

// The graphics library of the platform: mode set, lines, pixels, picture get and
// put, a graphics window with clipping, and text in an 8 by 8 font. It writes the
// machine's video memory in the adapter's own layout, programming the adapter's
// registers as a graphics driver does, so that what it draws is what a program's
// own writes to video memory see.
//
// Coordinates are the PC's 16-bit integers. Those of drawing count from the
// window's top-left corner, and everything drawn is cut to the window: whatever
// the arguments, no operation writes outside video memory or reads past a
// picture. Each drawing operation is a call into the platform and takes the time
// it took on the PC (Machine::spend_us), even where nothing of it is visible.
class Graphics {
 public:
  explicit Graphics(Machine& machine) : machine_(machine) {}

  // The mode `start` picks: the adapter's mode of most pixels (12h on a VGA, 10h
  // on an EGA, 6 on a CGA); none on a monochrome adapter.
  static std::optional<GraphicsMode> detect(const Machine& machine);

  // Detects the adapter and sets its mode; no_adapter when it has none.
  GraphicsStatus start();
  // Sets `mode`: the screen cleared to colour 0, the window the whole screen, the
  // colour the mode's brightest, the text cursor at the top left. The text screen
  // in force before the first mode set is kept for `close`. An adapter without
  // the mode gives mode_not_available and nothing changes.
  GraphicsStatus set_mode(GraphicsMode mode);
  // Back to the mode in force before the first mode set, its text screen (cells,
  // cursors, cursor shape, shown page) as it was. Nothing when no mode was set.
  void close();

  // The last operation's report.
  GraphicsStatus status() const { return status_; }
  // A mode of the library shows (no mode set from elsewhere has replaced it).
  bool active() const;
  // The screen, 0 by 0 when not active.
  int width() const { return active() ? mode_->width : 0; }
  int height() const { return active() ? mode_->height : 0; }
  int max_colour() const { return active() ? mode_->colours - 1 : 0; }

  // The window in screen pixels, corners included. One that does not fit the
  // screen, or whose corners are swapped, is refused (invalid_window) and the
  // window stays.
  GraphicsStatus set_window(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  PixelRect window() const { return window_; }

  // The drawing colour, kept to the mode's colours.
  void set_colour(int colour);
  int colour() const { return colour_; }

  void put_pixel(int16_t x, int16_t y, int colour);
  // The pixel's colour; 0 outside the window.
  int get_pixel(int16_t x, int16_t y);
  // A line in the drawing colour, both ends included (rasterise_line).
  void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

  // Bytes a picture of the rectangle takes in the shown mode, header included
  // (picture_layout.h).
  size_t picture_size(int16_t x1, int16_t y1, int16_t x2, int16_t y2) const;
  // Copies the rectangle (corners in either order), cut to the window, into
  // `buffer` as a picture. A buffer too small for it gives buffer_too_small and
  // is not written.
  GraphicsStatus get_picture(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::span<uint8_t> buffer);
  // Draws `picture` with its bottom-left pixel at (x, y), overwriting its
  // rectangle, cut to the window. A picture whose header promises more bytes than
  // it has, or another mode's pixels, gives bad_picture and draws nothing.
  GraphicsStatus put_picture(int16_t x, int16_t y, std::span<const uint8_t> picture);

  // Text in the 8 by 8 font and the drawing colour; only the glyphs' set pixels
  // are drawn. The text cursor counts character cells from (1, 1) at the
  // window's top-left corner.
  void set_text_cursor(int column, int row);
  // Writes at the text cursor and moves it on one cell a character.
  void write_text(std::string_view text);
  // Writes with the first character's top-left corner at (x, y).
  void text_at(int16_t x, int16_t y, std::string_view text);

 private:
  bool check_active();
  // The window in screen pixels: window coordinate (x, y) is screen pixel
  // (x + window_.x1, y + window_.y1).
  int draw_text(int x, int y, std::string_view text);
  void spend(int64_t pixels);

  Machine& machine_;
  const GraphicsModeInfo* mode_ = nullptr;
  GraphicsStatus status_ = GraphicsStatus::ok;
  PixelRect window_;
  int colour_ = 0;
  int text_x_ = 0;  // window coordinates of the text cursor's top-left pixel
  int text_y_ = 0;
  std::optional<SavedTextScreen> saved_;
};

}  // namespace pc
