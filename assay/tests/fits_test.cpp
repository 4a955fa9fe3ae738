#include "assay/fits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "assay/number_format.h"
#include "platform/testing/table_case.h"

namespace assay {
namespace {

struct Point {
  double x, y;
};

// The state's tables count from 1, so points[0] lands in X[1] and Y[1], and slot 0 keeps its
// initial value. The table must fit the state's arrays, because no bound is checked here.
AssayState WithPoints(const std::vector<Point>& points) {
  AssayState s;
  s.PointCount = static_cast<int16_t>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    s.X[i + 1] = points[i].x;
    s.Y[i + 1] = points[i].y;
  }
  return s;
}

// Three decimals make the comparison one of displayed figures: a difference that vanishes in
// rounding passes.
std::string Shown(const FitResult& r) {
  return FormatFixed(r.intercept, 3) + " " + FormatFixed(r.slope, 3) + " " + FormatFixed(r.corr_coeff, 3);
}

TEST(Fits, WorkedExamplesGiveTheirFigures) {
  struct Case {
    std::vector<Point> points;
    int fit;
    const char* shown;  // intercept, slope, squared correlation as the screen writes them
  };
  const std::vector<Point> line = {{1, 3}, {2, 5}, {3, 7}, {4, 9}};
  const std::vector<Point> power = {{1, 2}, {2, 16}, {4, 128}};
  const Case cases[] = {
      {line, 1, "1.000 2.000 1.000"},
      {line, 2, "2.961 0.790 0.998"},
      {line, 3, "2.655 4.210 0.961"},
      {line, 4, "2.236 0.363 0.975"},
      {power, 2, "2.000 3.000 1.000"},
      {{{1, 10}, {2, 8}, {3, 6}}, 1, "12.000 -2.000 1.000"},  // a falling line: the slope has its sign
      // Large X close together: the differences of the sums keep their digits in
      // doubles, where a 6-byte real cancels to -1249999.375 1.250 1.250.
      {{{1000000, 1}, {1000001, 2}, {1000002, 3.0000001}, {1000003, 4}}, 1, "-999999.010 1.000 1.000"},
  };
  for (const Case& c : cases) {
    FitResult r = ComputeFitValues(WithPoints(c.points), FitOfNumber(c.fit));
    ASSERT_TRUE(r.ok()) << "fit " << c.fit;
    EXPECT_EQ(Shown(r), c.shown) << "fit " << c.fit;
  }
}

// Least squares computed apart from the program: sums in long double and the
// textbook form m = (N Suv - Su Sv) / (N Suu - Su^2).
struct Reference {
  long double intercept, slope, r2;
};

// Each model becomes a straight line v = a + mu by taking logarithms: of x for fits 2 and 3, of y
// for fits 2 and 4. For the four points of y = 1 + 2x under fit 1, the sums are su = 10, sv = 24,
// suv = 70, suu = 30, svv = 164, so sxy = 40, sxx = 20, syy = 80, giving m = 2, a = (24 - 20) / 4
// = 1 and r2 = 1600 / 1600 = 1.
Reference ReferenceFit(const std::vector<Point>& points, int fit) {
  long double su = 0, sv = 0, suv = 0, suu = 0, svv = 0, n = points.size();
  for (const Point& p : points) {
    long double u = (fit == 2 || fit == 3) ? std::log(static_cast<long double>(p.x)) : p.x;
    long double v = (fit == 2 || fit == 4) ? std::log(static_cast<long double>(p.y)) : p.y;
    su += u;
    sv += v;
    suv += u * v;
    suu += u * u;
    svv += v * v;
  }
  // Both u and v must vary: equal u make sxx 0 and equal v make syy 0, and the divisions below
  // then have no usable result.
  long double sxy = n * suv - su * sv, sxx = n * suu - su * su, syy = n * svv - sv * sv;
  long double m = sxy / sxx;
  long double a = (sv - m * su) / n;
  // Where v is ln y, a is ln b and needs exp to become b; the slope is the same in both forms.
  return {(fit == 2 || fit == 4) ? std::exp(a) : a, m, sxy * sxy / (sxx * syy)};
}

void ExpectNear(double got, long double want, const char* what) {
  // The tolerance is relative above 1 and absolute below: 3e-7 for a wanted 300, but 1e-9 for 0.1.
  EXPECT_NEAR(got, static_cast<double>(want), 1e-9 * std::max(1.0, std::fabs(static_cast<double>(want))))
      << what;
}

TEST(Fits, AgreeWithAnIndependentComputation) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> xs(0.5, 40.0), noise(-0.05, 0.05);
  // Each model once exact, where the fit must give its b and m back and r^2 = 1,
  // and once with noise.
  struct Model {
    int fit;
    double b, m;
    double y(double x) const {
      switch (fit) {
        case 1: return b + m * x;
        case 2: return b * std::pow(x, m);
        case 3: return b + m * std::log(x);
        default: return b * std::exp(m * x);
      }
    }
  };
  const Model models[] = {{1, 3.0, 2.0}, {1, -54.0, 0.25}, {2, 2.0, 3.0}, {2, 7.5, -0.5},
                          {3, 1.0, 4.0}, {3, 10.0, -2.0},  {4, 2.0, 0.1}, {4, 300.0, -0.07}};
  for (const Model& model : models) {
    for (bool noisy : {false, true}) {
      SCOPED_TRACE(testing::Message() << "fit " << model.fit << " b " << model.b << " m " << model.m
                                      << (noisy ? " noisy" : " exact"));
      std::vector<Point> points;
      for (int i = 0; i < 30; ++i) {
        double x = xs(random);
        double y = model.y(x);
        points.push_back({x, noisy ? y * (1 + noise(random)) : y});
      }
      FitResult r = ComputeFitValues(WithPoints(points), FitOfNumber(model.fit));
      ASSERT_TRUE(r.ok());
      Reference want = ReferenceFit(points, model.fit);
      ExpectNear(r.intercept, want.intercept, "intercept");
      ExpectNear(r.slope, want.slope, "slope");
      ExpectNear(r.corr_coeff, want.r2, "r^2");
      if (!noisy) {
        EXPECT_NEAR(r.intercept, model.b, 1e-9 * std::fabs(model.b));
        EXPECT_NEAR(r.slope, model.m, 1e-9 * std::fabs(model.m));
        EXPECT_NEAR(r.corr_coeff, 1.0, 1e-12);
      } else {
        EXPECT_GE(r.corr_coeff, 0.0);
        EXPECT_LE(r.corr_coeff, 1.0);
      }
    }
  }
}

TEST(Fits, DataAFitCannotHandle) {
  struct Case {
    std::vector<Point> points;
    int fit;
    FitFailure failure;
    int point;
    const char* line;
  };
  const Case cases[] = {
      {{}, 1, FitFailure::no_points, 0, "LINEAR CURVE CANNOT BE COMPUTED: NO DATA POINTS"},
      {{{1, 2}}, 4, FitFailure::one_point, 0, "EXPONENTIAL CURVE CANNOT BE COMPUTED: ONLY ONE DATA POINT"},
      {{{2, 1}, {2, 5}, {2, 7}},
       3,
       FitFailure::x_all_equal,
       0,
       "LOGARITHMIC CURVE CANNOT BE COMPUTED: ALL X ARE EQUAL"},
      {{{1, 5}, {2, 5}, {3, 5}},
       1,
       FitFailure::y_all_equal,
       0,
       "LINEAR CURVE CANNOT BE COMPUTED: ALL Y ARE EQUAL"},
      {{{1, 3}, {0, 5}},
       2,
       FitFailure::x_not_positive,
       2,
       "POWER CURVE CANNOT BE COMPUTED: X OF POINT 2 IS 0 OR LESS"},
      {{{1, 3}, {-1, 5}}, 3, FitFailure::x_not_positive, 2, nullptr},
      {{{1, 3}, {2, 0}}, 2, FitFailure::y_not_positive, 2, nullptr},
      {{{1, -3}, {2, 5}}, 4, FitFailure::y_not_positive, 1, nullptr},
      // Squares beyond the real's range.
      {{{1, 1e20}, {2, 2e20}},
       1,
       FitFailure::overflow,
       0,
       "LINEAR CURVE CANNOT BE COMPUTED: A VALUE IS TOO LARGE"},
      // b = e^184 of a steep power curve.
      {{{1e10, 1e-20}, {1e11, 1e-30}}, 2, FitFailure::overflow, 0, nullptr},
      // Differences so small that they vanish below the smallest real.
      {{{1e-30, 1}, {2e-30, 2}}, 1, FitFailure::division_by_zero, 0, nullptr},
  };
  for (const Case& c : cases) {
    FitResult r = ComputeFitValues(WithPoints(c.points), FitOfNumber(c.fit));
    SCOPED_TRACE(testing::Message() << "fit " << c.fit << " of " << c.points.size() << " points");
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_EQ(r.point, c.point);
    if (c.line) {
      EXPECT_EQ(FitFailureLine(FitOfNumber(c.fit), r), c.line);
    }
  }
  // Logarithms only where the fit takes them.
  EXPECT_TRUE(ComputeFitValues(WithPoints({{-1, 3}, {2, 5}}), Fit::linear).ok());
  EXPECT_TRUE(ComputeFitValues(WithPoints({{-1, 3}, {2, 5}}), Fit::exponential).ok());
  EXPECT_TRUE(ComputeFitValues(WithPoints({{1, -3}, {2, 5}}), Fit::logarithmic).ok());
}

TEST(Fits, BestFitIsTheLargestCorrelationAndTheLowerNumberOfEqualOnes) {
  auto fits = [](std::vector<double> r2) {
    PerFit<FitResult> f;
    for (Fit k : kFits) {
      double noted = r2[static_cast<size_t>(FitNumber(k) - 1)];
      if (noted < 0)
        f[k].failure = FitFailure::y_not_positive;
      else
        f[k].corr_coeff = noted;
    }
    return f;
  };
  struct Case {
    std::vector<double> r2;  // -1: could not be computed
    int best;
  };
  const Case cases[] = {
      {{1.0, 0.998, 0.961, 0.975}, 1},
      {{0.9, 0.99, 0.99, 0.5}, 2},
      {{0.5, 0.5, 0.5, 0.5}, 1},
      {{0.2, 0.3, 0.9, 0.9}, 3},
      {{-1, 0.4, -1, 0.4}, 2},
      {{-1, -1, -1, 0.0}, 4},
      {{-1, -1, -1, -1}, 0},
      // Compared at the 11 digits a real holds: what differs only beyond them is a tie.
      {{0.9999999999999999, 1.0000000000000004, 1.0, 1.0000000000000004}, 1},
      {{0.5, 0.999999999990, 0.999999999994, 0.5}, 2},
      {{0.5, 0.99999999990, 0.99999999991, 0.5}, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitNumber(BestFit(fits(c.r2))), c.best) << testing::PrintToString(c.r2);
  // The worked example: the linear fit is best; the power points pick the power fit.
  PerFit<FitResult> line, power;
  for (Fit k : kFits) {
    line[k] = ComputeFitValues(WithPoints({{1, 3}, {2, 5}, {3, 7}, {4, 9}}), k);
    power[k] = ComputeFitValues(WithPoints({{1, 2}, {2, 16}, {4, 128}}), k);
  }
  EXPECT_EQ(BestFit(line), Fit::linear);
  EXPECT_EQ(BestFit(power), Fit::power);
}

TEST(Fits, TwoPointsFitEveryCurveExactlyAndTheTieGoesToTheLinear) {
  // Every fit of two points is exact; the doubles' squared correlations differ
  // from 1 only in their last bits (for the first set 1, 0.9999999999999999,
  // 1.0000000000000004, 1.0000000000000004).
  const std::vector<Point> sets[] = {
      {{1, 1}, {2, 2}},
      {{2.5, 3.1}, {7.25, 0.4}},
      {{0.001, 1e6}, {1e6, 0.001}},
  };
  for (const std::vector<Point>& points : sets) {
    PC_CASE(points[0].x, points[0].y, points[1].x, points[1].y);
    PerFit<FitResult> fits;
    for (Fit k : kFits) {
      fits[k] = ComputeFitValues(WithPoints(points), k);
      ASSERT_TRUE(fits[k].ok()) << FitNumber(k);
      EXPECT_EQ(FormatFixed(fits[k].corr_coeff, 3), "1.000") << FitNumber(k);
    }
    EXPECT_EQ(FitNumber(BestFit(fits)), 1);
  }
}

}  // namespace
}  // namespace assay
