/*
 * Checks the line rasteriser against a plain reference line, first unclipped in all directions,
 * then cut by random rectangles, then with extreme ends. Pixels are kept in vectors, so their
 * order from the first end on is compared as well as their positions.
 */
#include "platform/graphics/line_raster.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/testing/line_reference.h"

namespace pc {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

// Also checks that the returned count equals the number of plot calls.
Pixels rasterised(int x1, int y1, int x2, int y2, const PixelRect& clip) {
  Pixels out;
  int n = rasterise_line(x1, y1, x2, y2, clip, [&](int x, int y) { out.emplace_back(x, y); });
  EXPECT_EQ(static_cast<size_t>(n), out.size());
  return out;
}

Pixels clipped(const Pixels& all, const PixelRect& clip) {
  Pixels out;
  for (auto [x, y] : all)
    if (clip.contains(x, y)) out.emplace_back(x, y);
  return out;
}

TEST(LineRaster, GivesTheTextbookPixelsInEveryOctant) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The single point has a longer axis of 0, which must not be divided by. The line to (2, 1) is a
  // tie: step 1 gives (2 + 2 - 1) / 4 = 0, so the middle pixel stays in row 0.
  const Case cases[] = {
      {0, 0, 0, 0},    {0, 7, 200, 7},  {5, 0, 5, 9},      {0, 0, 9, 9},       {9, 9, 0, 0},
      {0, 0, 10, 3},   {10, 3, 0, 0},   {0, 0, 3, 10},     {0, 0, -10, 3},     {0, 0, 3, -10},
      {0, 0, -3, -10}, {0, 0, -10, -3}, {3, 187, 71, 143}, {71, 143, 140, 99}, {0, 190, 320, 190},
      {0, 0, 2, 1},    {0, 0, 4, 2},    {639, 0, 0, 479},  {0, 0, 1, 1000},    {-5, -5, 5, 5},
  };
  const PixelRect everything{-2000, -2000, 2000, 2000};
  for (const Case& c : cases) {
    EXPECT_EQ(rasterised(c.x1, c.y1, c.x2, c.y2, everything), testing::textbook_line(c.x1, c.y1, c.x2, c.y2))
        << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
  }
}

// Skipping the steps outside the clip must leave exactly the reference's pixels
// inside it, for lines that cross it anywhere, start outside it or miss it.
TEST(LineRaster, ClippingKeepsExactlyThePixelsInside) {
  // The fixed seed repeats the same lines on each run.
  std::mt19937 random(1987);
  std::uniform_int_distribution<int> coordinate(-400, 1000);
  std::uniform_int_distribution<int> corner(0, 600);
  for (int i = 0; i < 5000; ++i) {
    int x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random), y2 = coordinate(random);
    int cx = corner(random), cy = corner(random);
    // Clips are 1 to 151 pixels a side.
    PixelRect clip{cx, cy, cx + corner(random) / 4, cy + corner(random) / 4};
    ASSERT_EQ(rasterised(x1, y1, x2, y2, clip), clipped(testing::textbook_line(x1, y1, x2, y2), clip))
        << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") in (" << clip.x1 << "," << clip.y1
        << ")-(" << clip.x2 << "," << clip.y2 << ")";
  }
}

TEST(LineRaster, FarEndsCostOnlyTheClip) {
  int steps = 0;
  PixelRect screen{0, 0, 639, 199};
  rasterise_line(-32768, -32768, 32767, 32767, screen, [&](int, int) { ++steps; });
  // The diagonal shows one pixel for each of the 200 rows.
  EXPECT_EQ(steps, 200);
  // A default rectangle is empty, so plot must not be called.
  EXPECT_EQ(rasterise_line(0, 0, 10, 10, PixelRect{}, [](int, int) { FAIL(); }), 0);
}

}  // namespace
}  // namespace pc
