#pragma once

namespace pc {

// A size in pixels; 0 for a size the terminal has not told.
struct CellSize {
  int width = 0;
  int height = 0;
  bool known() const { return width > 0 && height > 0; }
  friend constexpr bool operator==(CellSize, CellSize) = default;
};

// The cells a graphics screen takes, from the terminal's top-left corner.
struct PictureArea {
  int cols = 0;
  int rows = 0;
  friend constexpr bool operator==(PictureArea, PictureArea) = default;
};

// The largest block of whole cells within cols x rows whose pixels have the PC
// monitor's 4:3 aspect (to the nearest cell), whatever the mode's own pixels:
// a 640x200 screen shows as wide as a 640x480 one. Cells of unknown size count
// as twice as high as wide, as most fonts' are.
PictureArea fit_picture(int cols, int rows, CellSize cell);

}  // namespace pc
