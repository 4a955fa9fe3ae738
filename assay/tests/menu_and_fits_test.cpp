// The title, the menu and the fit options, run in-process so that the bells,
// the colours and where the program waits can be seen.
#include <gtest/gtest.h>

#include "assay/tests/assay_run.h"

namespace assay {
namespace {

using testing::AssayRun;
using testing::kStart;
using testing::SetLinePoints;
using Lines = std::vector<std::string>;

const Lines kMenu = {" options:",
                     "",
                     "          (1) compute linear curve",
                     "          (2) compute power curve",
                     "          (3) compute logarithmic curve",
                     "          (4) compute exponential curve",
                     "          (5) compute & find the best fit",
                     "          (6) LIST AND/OR EDIT DATA",
                     "          (7) ENTER DATA TABLE FOR STANDARD CURVE",
                     "          (8)    SAMPLES    FOR CALCULATIONS",
                     "          (9) hardcopy of standard curve",
                     "          (10)  load previous saved standard curve",
                     "          (11)  display graph of standard curve",
                     "          (12)  exit to the system",
                     "",
                     "  please make your selection:"};

TEST(Title, TextsAndColours) {
  AssayRun run("");
  EXPECT_EQ(run.run(), 124);  // waiting at the banner
  EXPECT_EQ(run.rows(1, 14),
            (Lines{"           ASSAYFIT -- IBM VERSION 2.0",
                   "              <+> MULTIPLE REGRESSION ON X,Y DATA <+>",
                   "                   DRAWS THE BEST LINE.", "", "",
                   "                  FOUR FITS ARE AVAILABLE:", "                    LINEAR : y = b + mx",
                   "                     POWER : y = bx ^ m", "               LOGARITHMIC : y = b + b ln(x)",
                   "               EXPONENTIAL : y = b exp(mx)", "",
                   "|------- press any key to continue ----------|", "", ""}));
  EXPECT_EQ(run.attr(12, 1), 0x07);  // the colours the program found
  EXPECT_EQ(run.attr(1, 2), 0x70);
  EXPECT_EQ(run.attr(64, 2), 0x70);
  EXPECT_EQ(run.attr(20, 3), 0x0F);
  EXPECT_EQ(run.attr(1, 12), 0x70);
}

TEST(Menu, TextsColoursAndChoicesThatShowItAgain) {
  // 0, 13, -1 and a number from another line: the menu again each time; 12 ends
  // the program at once and leaves the screen as it was.
  AssayRun run(std::string(kStart) + "0<Enter>13<Enter>-1<Enter> <Enter><Enter>$C<Enter>");
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.rows(1, 16), kMenu);
  EXPECT_EQ(run.rows(17, 19), (Lines{"", "", "$C"}));  // " " and an empty line are skipped
  EXPECT_EQ(run.attr(15, 10), 0x0F);
  EXPECT_EQ(run.attr(16, 10), 0x70);  // "  SAMPLES  "
  EXPECT_EQ(run.attr(27, 10), 0x0F);
  EXPECT_EQ(run.attr(3, 16), 0x70);
}

TEST(Menu, AMalformedChoiceIsRefusedAndAskedAgain) {
  // Each bad token gets its line, and the rest of the line is tried next.
  AssayRun run(std::string(kStart) + "abc def<Enter>x<Enter>");
  EXPECT_EQ(run.run(), 124);
  EXPECT_EQ(run.rows(16, 22),
            (Lines{"  please make your selection:", "abc def", "BAD INPUT!  TRY A WHOLE NUMBER",
                   "  please make your selection:", "BAD INPUT!  TRY A WHOLE NUMBER",
                   "  please make your selection:", "x"}));
  EXPECT_EQ(run.row(23), "BAD INPUT!  TRY A WHOLE NUMBER");
  EXPECT_EQ(run.row(24), "  please make your selection:");
}

TEST(Fits, OneFitShowsItsScreenRingsAtOnceAndWaitsForOneLine) {
  const Lines linear = {"",
                        " LINEAR",
                        "",
                        "Y - INTERCEPT =  1.000",
                        "",
                        "SLOPE         =  2.000",
                        "",
                        "CORR.COEFF    =  1.000",
                        "|------- press any key to continue ----------|"};
  {
    AssayRun run(std::string(kStart) + "1<Enter>");
    SetLinePoints(run.state);
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.rows(1, 9), linear);
    EXPECT_EQ(run.bells(), 1u);
  }
  AssayRun run(std::string(kStart) + "1<Enter><Enter>");
  SetLinePoints(run.state);
  EXPECT_EQ(run.run(), 124);
  EXPECT_EQ(run.row(1), " options:");
  EXPECT_EQ(run.state.CurrentFit, Fit::linear);
  EXPECT_EQ(run.state.Intercept[Fit::linear], 1.0);
  EXPECT_EQ(run.state.Slope[Fit::linear], 2.0);
}

TEST(Fits, EachFitClearsTheOthersAndOnlyTheExponentialIsSilent) {
  struct Case {
    int fit;
    const char* name;
    const char* values[3];
    size_t bells;
  };
  const Case cases[] = {{2, " POWER", {"2.961", "0.790", "0.998"}, 1},
                        {3, " LOGARITHMIC", {"2.655", "4.210", "0.961"}, 1},
                        {4, " EXPONENTIAL", {"2.236", "0.363", "0.975"}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssayRun run(std::string(kStart) + "1<Enter><Enter>" + std::to_string(c.fit) + "<Enter>");
    SetLinePoints(run.state);
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.row(2), c.name);
    EXPECT_EQ(run.row(4), std::string("Y - INTERCEPT =  ") + c.values[0]);
    EXPECT_EQ(run.row(6), std::string("SLOPE         =  ") + c.values[1]);
    EXPECT_EQ(run.row(8), std::string("CORR.COEFF    =  ") + c.values[2]);
    EXPECT_EQ(run.bells(), 1 + c.bells);
    for (Fit k : kFits) EXPECT_EQ(run.state.CorrCoeff[k] != 0, FitNumber(k) == c.fit) << FitNumber(k);
  }
}

TEST(Fits, BestFitShowsEveryScreenThenTheWinnerWithItsBanner) {
  // After "5": fit 1's banner takes the menu line's CR, so its wait is the EndLine;
  // every later screen waits at its banner and again at its EndLine. The last
  // screen waits at its first banner, and after the best-fit banner at EndLine.
  std::string keys = std::string(kStart) + "5<Enter>";
  const char* names[] = {" LINEAR",      " POWER",  " POWER",  " LOGARITHMIC", " LOGARITHMIC", " EXPONENTIAL",
                         " EXPONENTIAL", " LINEAR", " LINEAR", " LINEAR",      " LINEAR"};
  for (int i = 0; i < 11; ++i) keys += "<Snap:wait" + std::to_string(i) + ".txt><Enter>";
  AssayRun run(keys);
  SetLinePoints(run.state);
  EXPECT_EQ(run.run(), 124);
  for (int i = 0; i < 11; ++i) {
    std::string screen = run.file("wait" + std::to_string(i) + ".txt");
    EXPECT_EQ(screen.substr(81, screen.find('\n', 81) - 81).substr(0, std::string(names[i]).size()), names[i])
        << "wait " << i;
    EXPECT_EQ(screen.find("B E S T") != std::string::npos, i == 10) << "wait " << i;
  }
  EXPECT_EQ(run.row(1), " options:");
  EXPECT_EQ(run.state.CurrentFit, Fit::linear);
  EXPECT_EQ(run.state.CorrCoeff[Fit::linear], 1.0);
  EXPECT_EQ(run.state.CorrCoeff[Fit::power] + run.state.CorrCoeff[Fit::logarithmic] +
                run.state.CorrCoeff[Fit::exponential],
            0.0);
  EXPECT_EQ(run.bells(), 5u);  // fits 1 to 3, fit 1 again, and the banner
}

TEST(Fits, TheBannerOfTheBestFit) {
  std::string keys = std::string(kStart) + "5<Enter>";
  for (int i = 0; i < 10; ++i) keys += "<Enter>";
  AssayRun run(keys);
  run.state.PointCount = 3;
  run.state.X = {0, 1, 2, 4};
  run.state.Y = {0, 2, 16, 128};
  EXPECT_EQ(run.run(), 124);
  // The empty line typed at the first banner is echoed before the best-fit banner.
  EXPECT_EQ(run.rows(1, 12),
            (Lines{"", " POWER", "", "Y - INTERCEPT =  2.000", "", "SLOPE         =  3.000", "",
                   "CORR.COEFF    =  1.000", "|------- press any key to continue ----------|", "",
                   "     B E S T    F I T", "|------- press any key to continue ----------|"}));
  EXPECT_EQ(run.attr(1, 11), 0x70);
  EXPECT_EQ(run.attr(27, 11), 0x0F);
  EXPECT_EQ(run.bells(), 5u);
}

TEST(Fits, AFitThatCannotBeComputedSaysWhyWaitsAndLeavesNoFit) {
  {
    AssayRun run(std::string(kStart) + "2<Enter>");
    SetLinePoints(run.state);
    run.state.Y[3] = -7;
    run.state.CurrentFit = Fit::linear;
    run.state.CorrCoeff[Fit::linear] = 1;
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.rows(1, 4), (Lines{"", "POWER CURVE CANNOT BE COMPUTED: Y OF POINT 3 IS 0 OR LESS", "",
                                     "|------- press any key to continue ----------|"}));
    EXPECT_EQ(run.bells(), 0u);
  }
  AssayRun run(std::string(kStart) + "1<Enter><Enter>2<Enter><Enter>");
  SetLinePoints(run.state);
  run.state.Y[3] = -7;
  EXPECT_EQ(run.run(), 124);
  EXPECT_EQ(run.row(1), " options:");
  EXPECT_EQ(run.state.CurrentFit, Fit::none);
  for (Fit k : kFits) EXPECT_EQ(run.state.CorrCoeff[k], 0.0);
  EXPECT_EQ(run.state.Y[3], -7.0);  // the points are as they were
}

TEST(Fits, BestFitSkipsTheFitsThatCannotBeComputed) {
  // y of 0 or less rules out the power and exponential fits; the same waits as
  // four result screens, then the best of the other two.
  std::string keys = std::string(kStart) + "5<Enter>";
  for (int i = 0; i < 11; ++i) keys += "<Snap:wait" + std::to_string(i) + ".txt><Enter>";
  AssayRun run(keys);
  run.state.PointCount = 3;
  run.state.X = {0, 1, 2, 3};
  run.state.Y = {0, -1, 1, 3};
  EXPECT_EQ(run.run(), 124);
  EXPECT_NE(run.file("wait2.txt").find("POWER CURVE CANNOT BE COMPUTED: Y OF POINT 1 IS 0 OR LESS"),
            std::string::npos);
  EXPECT_NE(run.file("wait6.txt").find("EXPONENTIAL CURVE CANNOT BE COMPUTED"), std::string::npos);
  EXPECT_NE(run.file("wait10.txt").find("B E S T"), std::string::npos);
  EXPECT_NE(run.file("wait10.txt").find(" LINEAR"), std::string::npos);
  EXPECT_EQ(run.state.CurrentFit, Fit::linear);
  // With no fit possible at all, a line says so and no fit is current.
  AssayRun none(std::string(kStart) + "5<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>");
  EXPECT_EQ(none.run(), 124);
  EXPECT_EQ(none.row(2), "NO CURVE CAN BE COMPUTED FROM THESE DATA POINTS");
  EXPECT_EQ(none.state.CurrentFit, Fit::none);
}

}  // namespace
}  // namespace assay
