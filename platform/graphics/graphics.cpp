/*
 * Draws pixels, lines, text and pictures on the machine's graphics screen and charges machine time
 * for the work. set_mode keeps the text screen, switches the mode through interrupt 0x10 and
 * resets the drawing state; close brings the text screen back. The drawing calls first pass
 * check_active, then shift window coordinates to screen coordinates, clip to the window, reach the
 * screen through ScreenPixels and pay through spend. Calls that can fail leave their outcome in
 * status_.
 */
#include "platform/graphics/graphics.h"

#include <algorithm>

#include "platform/graphics/font8x8.h"
#include "platform/graphics/line_raster.h"
#include "platform/graphics/screen_pixels.h"
#include "platform/machine/video_modes.h"

namespace pc {

namespace {
// What drawing costs on the PC the platform models, an 8 MHz AT with its display
// adapter: a call's own work, and each pixel drawn or read.
constexpr uint64_t kCallUs = 50;
constexpr uint64_t kPixelUs = 4;

// Also the bits per pixel in a picture's header: put_picture takes only pictures whose number
// equals that of the current mode.
int planes_of(const GraphicsModeInfo& mode) { return mode.layout == PixelLayout::planes ? 4 : 1; }
}  // namespace

std::optional<GraphicsMode> Graphics::detect(const Machine& machine) {
  uint8_t mode = highest_graphics_mode(machine.adapter().kind);
  if (mode == 0) return std::nullopt;
  return static_cast<GraphicsMode>(mode);
}

GraphicsStatus Graphics::start() {
  std::optional<GraphicsMode> mode = detect(machine_);
  if (!mode) return status_ = GraphicsStatus::no_adapter;
  return set_mode(*mode);
}

GraphicsStatus Graphics::set_mode(GraphicsMode mode) {
  auto number = static_cast<uint8_t>(mode);
  const GraphicsModeInfo* info = graphics_mode_info(number);
  if (!info || !adapter_has_mode(machine_.adapter().kind, number))
    return status_ = GraphicsStatus::mode_not_available;
  // Only the first mode change saves; a later one would otherwise replace the kept text screen
  // with a graphics screen.
  if (!saved_) saved_ = save_text_screen(machine_);
  Registers r;
  r.set_ah(0x00);
  r.set_al(number);
  machine_.intr(0x10, r);
  mode_ = info;
  // Window corners are inclusive, so a mode 640 pixels wide ends at x2 = 639.
  window_ = PixelRect{0, 0, info->width - 1, info->height - 1};
  colour_ = info->colours - 1;
  text_x_ = 0;
  text_y_ = 0;
  return status_ = GraphicsStatus::ok;
}

// Without a saved screen, as on a second call, nothing happens and status_ stays as it was.
void Graphics::close() {
  if (!saved_) return;
  restore_text_screen(machine_, *saved_);
  saved_.reset();
  mode_ = nullptr;
  status_ = GraphicsStatus::ok;
}

// Asks the machine too: if its video mode was changed other than through set_mode, drawing stops
// with not_started.
bool Graphics::active() const { return mode_ && machine_.video_mode() == mode_->mode; }

bool Graphics::check_active() {
  if (active()) return true;
  status_ = GraphicsStatus::not_started;
  return false;
}

// A call that draws 100 pixels costs 50 + 4 * 100 = 450 microseconds; one that draws none still
// costs 50.
void Graphics::spend(int64_t pixels) {
  machine_.spend_us(kCallUs + kPixelUs * static_cast<uint64_t>(pixels));
}

// Takes screen coordinates, not ones relative to the old window. A refused window leaves the old
// one in force.
GraphicsStatus Graphics::set_window(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!check_active()) return status_;
  if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 >= mode_->width || y2 >= mode_->height)
    return status_ = GraphicsStatus::invalid_window;
  window_ = PixelRect{x1, y1, x2, y2};
  return status_ = GraphicsStatus::ok;
}

void Graphics::set_colour(int colour) {
  int colours = mode_ ? mode_->colours : 16;
  // The remainder of a negative number is negative in C++, hence the added colours: of 16, -1
  // becomes 15 and 17 becomes 1.
  colour_ = ((colour % colours) + colours) % colours;
}

void Graphics::put_pixel(int16_t x, int16_t y, int colour) {
  if (!check_active()) return;
  int sx = window_.x1 + x, sy = window_.y1 + y;
  int drawn = 0;
  if (window_.contains(sx, sy)) {
    ScreenPixels(machine_, *mode_).put(sx, sy, static_cast<uint8_t>(colour));
    drawn = 1;
  }
  spend(drawn);
}

// A point outside the window reads as 0, the same as a pixel of colour 0, and is charged as one
// pixel all the same.
int Graphics::get_pixel(int16_t x, int16_t y) {
  if (!check_active()) return 0;
  int sx = window_.x1 + x, sy = window_.y1 + y;
  int colour = window_.contains(sx, sy) ? ScreenPixels(machine_, *mode_).get(sx, sy) : 0;
  spend(1);
  return colour;
}

void Graphics::line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!check_active()) return;
  ScreenPixels pixels(machine_, *mode_);
  auto colour = static_cast<uint8_t>(colour_);
  int drawn = rasterise_line(window_.x1 + x1, window_.y1 + y1, window_.x1 + x2, window_.y1 + y2, window_,
                             [&](int x, int y) { pixels.put(x, y, colour); });
  spend(drawn);
}

// Corners may come in either order, and the size is that before clipping to the window. In a mode
// with four planes, (0,0) to (9,4) needs 5 rows * 4 planes * 2 bytes = 40 bytes after the header.
size_t Graphics::picture_size(int16_t x1, int16_t y1, int16_t x2, int16_t y2) const {
  size_t width = static_cast<size_t>(std::abs(int{x2} - x1)) + 1;
  size_t height = static_cast<size_t>(std::abs(int{y2} - y1)) + 1;
  size_t planes = mode_ ? static_cast<size_t>(planes_of(*mode_)) : 1;
  return kPictureHeaderBytes + height * planes * ((width + 7) / 8);
}

GraphicsStatus Graphics::get_picture(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                     std::span<uint8_t> buffer) {
  if (!check_active()) return status_;
  PixelRect r{window_.x1 + std::min(x1, x2), window_.y1 + std::min(y1, y2), window_.x1 + std::max(x1, x2),
              window_.y1 + std::max(y1, y2)};
  // A rectangle wholly outside the window becomes empty here; the result is then a picture of
  // width and height 0, not an error.
  r = PixelRect{std::max(r.x1, window_.x1), std::max(r.y1, window_.y1), std::min(r.x2, window_.x2),
                std::min(r.y2, window_.y2)};
  int planes = planes_of(*mode_);
  PictureHeader header{static_cast<uint16_t>(planes), 0, 0};
  if (!r.empty()) {
    header.width = static_cast<uint16_t>(r.x2 - r.x1 + 1);
    header.height = static_cast<uint16_t>(r.y2 - r.y1 + 1);
  }
  size_t bytes = picture_bytes(header);
  // Checked before the first write, so a buffer that is too small stays untouched.
  if (buffer.size() < bytes) return status_ = GraphicsStatus::buffer_too_small;
  write_picture_header(buffer, header);
  // The loop below only sets bits, so old contents of the buffer would show through without this.
  std::fill(buffer.begin() + kPictureHeaderBytes, buffer.begin() + static_cast<ptrdiff_t>(bytes), uint8_t{0});
  size_t plane_row = picture_plane_row_bytes(header.width);
  ScreenPixels pixels(machine_, *mode_);
  for (int row = 0; row < header.height; ++row) {
    size_t row_start =
        kPictureHeaderBytes + static_cast<size_t>(row) * plane_row * static_cast<size_t>(planes);
    for (int c = 0; c < header.width; ++c) {
      // Rows are stored from the bottom up: row 0 is read from r.y2.
      uint8_t colour = pixels.get(r.x1 + c, r.y2 - row);
      // Within a row the planes follow one another. Column 10 in plane 2 is byte 2 * plane_row + 1
      // of the row, mask 0x80 >> 2 = 0x20.
      for (int p = 0; p < planes; ++p) {
        if ((colour >> p) & 1)
          buffer[row_start + static_cast<size_t>(p) * plane_row + static_cast<size_t>(c / 8)] |=
              static_cast<uint8_t>(0x80 >> (c % 8));
      }
    }
  }
  spend(int64_t{header.width} * header.height);
  return status_ = GraphicsStatus::ok;
}

GraphicsStatus Graphics::put_picture(int16_t x, int16_t y, std::span<const uint8_t> picture) {
  if (!check_active()) return status_;
  std::optional<PictureHeader> header = read_picture_header(picture);
  int planes = planes_of(*mode_);
  // The size test keeps the reads below inside the span, whatever width and height the header
  // claims.
  if (!header || header->bits_per_pixel != planes || picture_bytes(*header) > picture.size())
    return status_ = GraphicsStatus::bad_picture;
  // Picture row `row` (0 the bottom) lies on window row y - row, column c on x + c;
  // only the rows and columns inside the window are visited.
  int window_w = window_.x2 - window_.x1 + 1;
  int window_h = window_.y2 - window_.y1 + 1;
  // With a window 200 high and y = 210, row 11 is the first visible one and lies on window row
  // 199. A negative y gives last_row < first_row, so nothing is drawn.
  int first_row = std::max(0, y - (window_h - 1));
  int last_row = std::min(header->height - 1, int{y});
  // x = -3 starts at column 3; in a window 640 wide, x = 636 ends at column 3, on window column
  // 639.
  int first_col = std::max(0, -int{x});
  int last_col = std::min(header->width - 1, window_w - 1 - x);
  size_t plane_row = picture_plane_row_bytes(header->width);
  ScreenPixels pixels(machine_, *mode_);
  int64_t drawn = 0;
  for (int row = first_row; row <= last_row; ++row) {
    size_t row_start =
        kPictureHeaderBytes + static_cast<size_t>(row) * plane_row * static_cast<size_t>(planes);
    for (int c = first_col; c <= last_col; ++c) {
      // Gathers the colour again from one bit per plane, the reverse of get_picture.
      uint8_t colour = 0;
      for (int p = 0; p < planes; ++p) {
        uint8_t byte = picture[row_start + static_cast<size_t>(p) * plane_row + static_cast<size_t>(c / 8)];
        colour = static_cast<uint8_t>(colour | (((byte >> (7 - c % 8)) & 1) << p));
      }
      pixels.put(window_.x1 + x + c, window_.y1 + y - row, colour);
      ++drawn;
    }
  }
  spend(drawn);
  return status_ = GraphicsStatus::ok;
}

// Cells count from 1, so column 3 starts at pixel 16. The clamp keeps the multiplication within
// int.
void Graphics::set_text_cursor(int column, int row) {
  text_x_ = (std::clamp(column, -32768, 32767) - 1) * 8;
  text_y_ = (std::clamp(row, -32768, 32767) - 1) * 8;
}

void Graphics::write_text(std::string_view text) {
  if (!check_active()) return;
  spend(draw_text(text_x_, text_y_, text));
  // The cursor moves on for clipped characters too, and stays on its row: there is no wrapping.
  text_x_ += static_cast<int>(std::min<size_t>(text.size(), 65536)) * 8;
}

// Leaves the text cursor where it is.
void Graphics::text_at(int16_t x, int16_t y, std::string_view text) {
  if (!check_active()) return;
  spend(draw_text(x, y, text));
}

// Draws only the set bits of each glyph, so the background stays, and returns their number for
// spend. Control characters are drawn as glyphs like the rest.
int Graphics::draw_text(int x, int y, std::string_view text) {
  ScreenPixels pixels(machine_, *mode_);
  auto colour = static_cast<uint8_t>(colour_);
  int left = window_.x1 + x;
  int top = window_.y1 + y;
  int drawn = 0;
  if (top > window_.y2 || top + 7 < window_.y1) return 0;
  // Characters wholly left of the window are passed over, those right of it end the text.
  size_t first = left >= window_.x1 ? 0 : static_cast<size_t>((window_.x1 - left) / 8);
  // Text starting 20 pixels left of the window begins with character 2, whose cell starts 4 pixels
  // outside; contains drops those columns.
  for (size_t i = first; i < text.size(); ++i) {
    int cell_left = left + static_cast<int>(i) * 8;
    if (cell_left > window_.x2) break;
    auto code = static_cast<uint8_t>(text[i]);
    for (int r = 0; r < 8; ++r) {
      uint8_t bits = font8x8_row(code, r);
      for (int b = 0; b < 8; ++b) {
        if (!((bits >> (7 - b)) & 1) || !window_.contains(cell_left + b, top + r)) continue;
        pixels.put(cell_left + b, top + r, colour);
        ++drawn;
      }
    }
  }
  return drawn;
}

}  // namespace pc
