// Where the graph puts the standard points: the plot values of each fit, the
// scales and the offsets from the axes.
#include "assay/graph_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/testing/table_case.h"

namespace assay {
namespace {

using Points = std::vector<std::pair<double, double>>;
using Pixels = std::vector<std::pair<int, int>>;  // (IX, 190 - IY): where the graph draws them

AssayState WithPoints(const Points& points) {
  AssayState s;
  s.PointCount = static_cast<int16_t>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    s.X[i + 1] = points[i].first;
    s.Y[i + 1] = points[i].second;
  }
  return s;
}

TEST(GraphScale, PointsOnTheScreen) {
  struct Case {
    Points points;
    int fit;
    Pixels drawn;
  };
  const Case cases[] = {
      // sx = 275/4, sy = 155/7: a straight line from 3 right of the axis and 3 above it.
      {{{1, 3}, {2, 5}, {3, 7}, {4, 9}}, 1, {{3, 187}, {71, 143}, {140, 99}, {209, 55}}},
      // No fit yet draws the values as they are.
      {{{1, 3}, {2, 5}, {3, 7}, {4, 9}}, 0, {{3, 187}, {71, 143}, {140, 99}, {209, 55}}},
      // The power fit of y = 2x: ln y = ln 2 + ln x, a line of slope 1 in both logarithms.
      {{{1, 2}, {std::exp(1.0), 2 * std::exp(1.0)}}, 2, {{3, 187}, {140, 110}}},
      // The exponential fit takes ln y only: y = e^x is a line.
      {{{0, 1}, {1, std::exp(1.0)}, {2, std::exp(2.0)}}, 4, {{3, 187}, {94, 136}, {186, 84}}},
      // The logarithmic fit takes ln x only; a y of 0 or less is allowed there.
      {{{1, -5}, {std::exp(2.0), 5}}, 3, {{3, 187}, {186, 47}}},
      // One point: nothing but the axes is drawn, the point sits at (3, 187).
      {{{7, 9}}, 1, {{3, 187}}},
      // Equal u: sx = 275 and every point on x = 3, straight up.
      {{{5, 1}, {5, 2}, {5, 3}}, 1, {{3, 187}, {3, 136}, {3, 84}}},
      // Equal extremes replace nothing; negative values shift as any others.
      {{{-2, -2}, {-2, -2}, {2, 2}}, 1, {{3, 187}, {3, 187}, {223, 63}}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.fit, c.points.size(), c.points.front().first, c.points.front().second);
    AssayState s = WithPoints(c.points);
    AssayState before = s;
    GraphPlot g = PlotPoints(s, FitOfNumber(c.fit));
    ASSERT_TRUE(g.ok());
    ASSERT_EQ(g.count, static_cast<int>(c.drawn.size()));
    Pixels drawn;
    for (int i = 1; i <= g.count; ++i) drawn.emplace_back(g.IX[i], 190 - g.IY[i]);
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(s.X, before.X);
    EXPECT_EQ(s.Y, before.Y);
  }
}

TEST(GraphScale, AValueWithoutALogarithmIsFoundFirst) {
  struct Case {
    Points points;
    int fit;
    FitFailure failure;
    int point;
  };
  const Case cases[] = {
      {{{1, 1}, {0, 2}}, 2, FitFailure::x_not_positive, 2},
      {{{1, 1}, {2, -2}}, 2, FitFailure::y_not_positive, 2},
      {{{-1, 1}, {2, 2}}, 3, FitFailure::x_not_positive, 1},
      {{{1, 0}, {2, 2}}, 4, FitFailure::y_not_positive, 1},
  };
  for (const Case& c : cases) {
    PC_CASE(c.fit, c.point);
    GraphPlot g = PlotPoints(WithPoints(c.points), FitOfNumber(c.fit));
    EXPECT_EQ(g.failure, c.failure);
    EXPECT_EQ(g.point, c.point);
  }
  // Fits 1 and 0 take no logarithm at all.
  EXPECT_TRUE(PlotPoints(WithPoints({{0, 0}, {-1, -1}}), Fit::linear).ok());
  EXPECT_TRUE(PlotPoints(WithPoints({{0, 0}, {-1, -1}}), Fit::none).ok());
}

TEST(GraphScale, AFullTableAndHugeValuesStayInTheirPixels) {
  AssayState s;
  s.PointCount = kMaxPoints;
  for (int i = 1; i <= kMaxPoints; ++i) {
    s.X[i] = 1e37 * i;
    s.Y[i] = i % 2 ? 1.5e38 : -1.5e38;
  }
  GraphPlot g = PlotPoints(s, Fit::linear);
  ASSERT_EQ(g.count, kMaxPoints);
  for (int i = 1; i <= kMaxPoints; ++i) {
    EXPECT_GE(g.IX[i], 3);
    EXPECT_LE(g.IX[i], 278);
    EXPECT_GE(g.IY[i], 3);
    EXPECT_LE(g.IY[i], 158);
  }
  EXPECT_EQ(g.IX[1], 3);
  EXPECT_EQ(g.IY[2], 3);
}

}  // namespace
}  // namespace assay
