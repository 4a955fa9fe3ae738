#pragma once

namespace pc {

// Where the picture goes in the window: the PC's monitor is 4:3 whatever the
// mode's pixels (720x400 text, 640x200 graphics), so every mode fills the same
// 4:3 area and the window keeps its size when a program changes modes.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The largest 4:3 rectangle in an output of `width` by `height` pixels, centred:
// the rest is the letterbox.
PixelRect monitor_rect(int width, int height);

// The window's first size: the 4:3 area of a picture `picture_width` pixels
// wide at the largest whole scale (1, 2, 3...) that fits the desktop's usable
// area, with room for the window's title bar; scale 1 when none fits.
struct WindowSize {
  int w = 0;
  int h = 0;
  int scale = 1;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
inline constexpr int kTitleBarAllowance = 48;
WindowSize opening_window_size(int picture_width, int usable_width, int usable_height);

// The picture is scaled nearest-neighbour, so every output pixel has the
// colour of one picture pixel. Of the output pixels along a side `length`
// long that show a picture side `pixels` long, the one whose centre lies
// nearest the centre of picture pixel `p`: where a reader of the window (a
// test, a screenshot) finds that pixel's colour for certain.
int output_pixel_of(int p, int pixels, int length);

}  // namespace pc
