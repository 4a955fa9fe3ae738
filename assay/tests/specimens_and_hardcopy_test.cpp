// Option 8, the specimens, and the printouts of options 8 and 9.
#include <gtest/gtest.h>

#include "assay/tests/assay_run.h"

namespace assay {
namespace {

using testing::AssayRun;
using testing::kStart;
using testing::SetLinePoints;
using Lines = std::vector<std::string>;

// The fit of the worked example, as option 1 leaves it: b = 1, m = 2.
void SetLinearFit(AssayState& s) {
  SetLinePoints(s);
  s.CurrentFit = Fit::linear;
  s.Intercept[Fit::linear] = 1;
  s.Slope[Fit::linear] = 2;
  s.CorrCoeff[Fit::linear] = 1;
}

// The fit of number `number` (1 to 4) as its option leaves it.
void SetFit(AssayState& s, int number, double b, double m) {
  const Fit fit = FitOfNumber(number);
  s.CurrentFit = fit;
  s.Intercept[fit] = b;
  s.Slope[fit] = m;
  s.CorrCoeff[fit] = 0.9;
}

// Option 8 up to the first specimen: continue, the fit, the direction, the count
// and the pairing.
std::string Specimens(const std::string& fit, char direction, int count, char pairs) {
  // The fit, direction and pairing go in just as given, so a test can type either letter case or
  // an unexpected answer. The script stops after the pairing answer; names, readings and dilution
  // factors are for the caller to add.
  return std::string(kStart) + "8<Enter>y<Enter>" + fit + "<Enter>" + direction + "<Enter>" +
         std::to_string(count) + "<Enter>" + pairs + "<Enter>";
}

TEST(Specimens, BackwardsShowsTheFitThenTheResultsAndAsksForAHardcopy) {
  // A test Y of 11 under y = 1 + 2x gives x = 5, and the dilution factor 2 makes it 10.00. The
  // last Enter passes the wait below the fit values; the hardcopy question then appears without
  // another key.
  AssayRun run(Specimens("1", 'y', 1, 'n') + "A<Enter>11<Enter>2<Enter><Enter>");
  SetLinearFit(run.state);
  // In these tests a script that does not end with option 12 returns 124, and one that does
  // returns 0. 124 is therefore the expected end here, with the last screen left to be examined.
  EXPECT_EQ(run.run(), 124);
  EXPECT_EQ(run.rows(1, 15),
            (Lines{"", " LINEAR", "", "Y - INTERCEPT =  1.000", "", "SLOPE         =  2.000", "",
                   "CORR.COEFF    =  1.000", "|------- press any key to continue ----------|", "",
                   "#  1  A = 10.00", "|------- press any key to continue ----------|", "",
                   " do you want a hardcopy?  [ Y/N ]", ""}));
  // The question starts with a blank, so column 2 holds its first letter; 0x70 is reverse video.
  EXPECT_EQ(run.attr(2, 14), 0x70);
  // The question has not been answered, so nothing may have reached the printer.
  EXPECT_EQ(run.file("LPT1.PRN"), "");
}

TEST(Specimens, TheInputScreensOfTheFourComputations) {
  struct Case {
    // The last case answers the pairing question with 'x' and still gets the Y1 and Y2 prompts, so
    // paired entry does not depend on a y. Directions are tried in both letter cases.
    char direction, pairs;
    const char* answers;
    Lines screen;
  };
  // Each screen as it stands while the dilution factor is typed.
  const Case cases[] = {
      {'x',
       'n',
       "A<Enter>5<Enter>1",
       {"SPECIMEN NAME ? A", "", "INPUT TEST X ? 5", "", "ENTER DILUTION FACTOR [ und = 1 ] 1", ""}},
      {'X',
       'y',
       " two words <Enter>10<Enter>12<Enter>1",
       {"SPECIMEN NAME ?  two words", "", "ENTER TEST X1 10", "", "ENTER TEST X2 12", "",
        "ENTER DILUTION FACTOR [ UND = 1 ] 1", ""}},
      {'y',
       'N',
       "B<Enter>11<Enter>1",
       {"SPECIMEN ? B", "", "ENTER TEST Y ?  11", "", "ENTER DILUTION FACTOR [ UND = 1 ]  1", ""}},
      {'Y',
       'x',
       "C<Enter>10<Enter>12<Enter>1",
       {"SPECIMEN NAME ? C", "", "ENTER TEST Y1 ?  10", "", "ENTER TEST Y2 ?  12", "",
        " enter dilution factor [ und = 1 ] 1", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    // The answers end with the dilution factor but not its Enter, so the snapshot catches the
    // input screen before the results change it.
    AssayRun run(Specimens("1", c.direction, 1, c.pairs) + c.answers + "<Snap:input.txt><Enter>");
    SetLinearFit(run.state);
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.snap_rows("input.txt", 1, static_cast<int>(c.screen.size())), c.screen);
  }
  // A name keeps its blanks, and the forward result lines follow the input.
  AssayRun named(Specimens("1", 'x', 1, 'y') + " two words <Enter>10<Enter>12<Enter>1<Enter>");
  SetLinearFit(named.state);
  EXPECT_EQ(named.run(), 124);
  // The mean of 10 and 12 is 11, and 1 + 2 * 11 = 23. The blanks around the name add to those of
  // the line itself, hence three before it and two after.
  EXPECT_EQ(named.rows(9, 10),
            (Lines{"#1   two words  = 23.00", "|------- press any key to continue ----------|"}));
  // Only the name prompt of the forward single computation is in reverse video.
  AssayRun run(Specimens("1", 'x', 1, 'n'));
  // The script ends before a name is typed, which leaves the name prompt on row 1.
  SetLinearFit(run.state);
  run.run();
  EXPECT_EQ(run.attr(1, 1), 0x70);
}

TEST(Specimens, ResultLinesOfEachFitAndForm) {
  struct Case {
    int fit;
    double b, m;
    char direction, pairs;
    const char* answers;
    const char* line;
  };
  // Fit 1 is y = b + m x, fit 2 is y = b x^m, fit 3 is y = b + m ln x and fit 4 is y = b e^(m x).
  // For example, 2 * 2^3 = 16, and backwards (9 - 1) / 4 = 2 gives e^2 = 7.39. Fit 4 prints
  // forward results in exponent form, and a dilution factor of -1 is accepted and turns the sign.
  // The blanks around the number after # differ between the forms, so each line is spelled out.
  // Backward scripts need one more Enter, for the wait after the fit values.
  const Case cases[] = {
      {1, 1, 2, 'x', 'n', "A<Enter>5<Enter>1<Enter>", "#1  A = 11.00"},
      {2, 2, 3, 'x', 'n', "P<Enter>2<Enter>1<Enter>", "#1  P = 16.00"},
      {4, 2, 0.5, 'x', 'n', "E<Enter>2<Enter>1<Enter>", "#1  E =  5.4365636569E+00"},
      {1, 1, 2, 'x', 'y', "A<Enter>4<Enter>6<Enter>1<Enter>", "#1  A = 11.00"},
      {2, 2, 3, 'x', 'y', "P<Enter>1<Enter>3<Enter>1<Enter>", "# 1  P = 16.00"},
      {4, 2, 0.5, 'x', 'y', "E<Enter>1<Enter>3<Enter>-1<Enter>", "# 1  E = -5.4365636569E+00"},
      {2, 2, 3, 'y', 'n', "P<Enter>16<Enter>1<Enter><Enter>", "#  1  P = 2.00"},
      {2, 2, 3, 'y', 'y', "P<Enter>10<Enter>22<Enter>1<Enter><Enter>", "#  1   P = 2.00"},
      {3, 1, 4, 'y', 'y', "L<Enter>9<Enter>9<Enter>1<Enter><Enter>", "#  1  L = 7.39"},
      // Paired readings 10 and 12 are the single reading 11.
      {1, 1, 2, 'y', 'y', "M<Enter>10<Enter>12<Enter>1<Enter><Enter>", "#  1  M = 5.00"},
      // What cannot be computed says why in place of the number.
      {1, 1, 0, 'y', 'n', "Z<Enter>10<Enter>1<Enter><Enter>", "#  1  Z = (DIVISION BY ZERO)"},
      {3, 1, 4, 'x', 'n', "N<Enter>-2<Enter>1<Enter>", "#1  N = (X IS 0 OR LESS)"},
      {4, 2, 1, 'x', 'n', "O<Enter>100<Enter>1<Enter>", "#1  O = (OVERFLOW)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    AssayRun run(Specimens(std::to_string(c.fit), c.direction, 1, c.pairs) + c.answers);
    SetLinePoints(run.state);
    SetFit(run.state, c.fit, c.b, c.m);
    EXPECT_EQ(run.run(), 124);
    bool found = false;
    // The result line sits on a different row in each form, so the whole screen is searched, but a
    // row must match in full.
    for (int y = 1; y <= 25; ++y) found = found || run.row(y) == c.line;
    EXPECT_TRUE(found) << ::testing::PrintToString(run.rows(1, 25));
  }
}

TEST(Specimens, AnswersThatAreRefusedOrLeave) {
  {  // N leaves at once; a typed answer is read whatever was left on the menu line.
    AssayRun run(std::string(kStart) + "8 y<Enter>n<Enter>");
    SetLinearFit(run.state);
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.row(1), " options:");
  }
  {  // A fit that is not listed starts the option again; the restarted run ends the option.
    AssayRun run(std::string(kStart) +
                 "8<Enter>y<Enter>2<Enter>y<Enter>0<Enter>y<Enter>5<Enter>y<Enter>1<Enter>" +
                 "x<Enter>0<Enter>n<Enter><Enter>");
    SetLinearFit(run.state);
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.row(1), " options:");
  }
  {
    AssayRun run(std::string(kStart) + "8<Enter>y<Enter>");
    SetLinearFit(run.state);
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.rows(1, 4), (Lines{"* use this routine only after computations *  CONTINUE ?  [ Y/N ] y",
                                     "( 1 )  LINEAR", "", "ENTER WHICH  ?"}));
    EXPECT_EQ(run.attr(1, 1), 0x70);
    EXPECT_EQ(run.attr(47, 1), 0x0F);
  }
  {  // Counts above 50 and bad counts are asked again.
    AssayRun run(std::string(kStart) +
                 "8<Enter>y<Enter>1<Enter>x<Enter>51<Enter>-1<Enter>two<Enter>50<Enter>");
    SetLinearFit(run.state);
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.rows(7, 15),
              (Lines{"computation of x points", "HOW MANY SAMPLES TO BE CALCULATED ? 51",
                     "OUT OF RANGE!  TRY 0 TO 50", "HOW MANY SAMPLES TO BE CALCULATED ? -1",
                     "OUT OF RANGE!  TRY 0 TO 50", "HOW MANY SAMPLES TO BE CALCULATED ? two",
                     "BAD INPUT!  TRY A WHOLE NUMBER", "HOW MANY SAMPLES TO BE CALCULATED ? 50",
                     "ARE PAIRS OF NUMBERS TO BE CALCULATED [Y/N ]"}));
  }
  {  // Bad readings and bad dilution factors are asked again.
    AssayRun run(Specimens("1", 'x', 1, 'n') + "A<Enter>.5<Enter>5<Enter>und<Enter>");
    SetLinearFit(run.state);
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.rows(3, 9), (Lines{"INPUT TEST X ? .5", "BAD INPUT!  try 0.number", "5", "",
                                     "ENTER DILUTION FACTOR [ und = 1 ] und", "BAD INPUT!  TRY 0.NUMBER",
                                     "ENTER DILUTION FACTOR [ und = 1 ]"}));
  }
  {  // A reading or a factor beyond the real's range is said to be so.
    AssayRun run(Specimens("1", 'x', 1, 'n') + "A<Enter>1e39<Enter>5<Enter>1e100<Enter>");
    SetLinearFit(run.state);
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.rows(3, 9),
              (Lines{"INPUT TEST X ? 1e39", "OUT OF RANGE!  try -1.7E38 to 1.7E38", "5", "",
                     "ENTER DILUTION FACTOR [ und = 1 ] 1e100", "OUT OF RANGE!  TRY -1.7E38 TO 1.7E38",
                     "ENTER DILUTION FACTOR [ und = 1 ]"}));
  }
}

TEST(Specimens, NoSpecimensStillShowTheBannerAndTheQuestion) {
  // The pairing question is asked even for a count of 0, so the script still answers it.
  AssayRun forwards(Specimens("1", 'x', 0, 'n'));
  SetLinearFit(forwards.state);
  EXPECT_EQ(forwards.run(), 124);
  EXPECT_EQ(forwards.rows(1, 2), (Lines{"|------- press any key to continue ----------|", ""}));
  AssayRun backwards(Specimens("1", 'y', 0, 'n') + "<Enter>");
  SetLinearFit(backwards.state);
  EXPECT_EQ(backwards.run(), 124);
  EXPECT_EQ(backwards.row(2), " LINEAR");
  // With no result line the second banner moves up to row 11, one row higher than with a single
  // specimen.
  EXPECT_EQ(backwards.rows(11, 13), (Lines{"|------- press any key to continue ----------|", "",
                                           " do you want a hardcopy?  [ Y/N ]"}));
}

// Reads the expected printout from the source tree, so it is found whatever folder the test runs
// in.
std::string Expected(const std::string& name) {
  return pc::testing::read_file(std::string(PC_SOURCE_DIR) + "/assay/tests/data/" + name);
}

TEST(Hardcopy, TheStandardCurveAfterASingleAndAPairedEntry) {
  // The curve of the worked example and fit 1 on it.
  AssayRun single(std::string(kStart) + "9<Enter>y<Enter><Snap:wait.txt><Enter>");
  SetLinearFit(single.state);
  single.state.EntryMode = 3;
  EXPECT_EQ(single.run(), 124);
  EXPECT_EQ(single.file("LPT1.PRN"), Expected("curve_single.prn"));
  // The screen waits while the fit values are printed.
  EXPECT_EQ(single.snap_rows("wait.txt", 1, 3),
            (Lines{"", "|------- press any key to continue ----------|", ""}));
  // Two points entered in mode d, (1; 4, 6) and (2; 10, 12), and fit 1: y = -1 + 6x.
  AssayRun paired(std::string(kStart) + "9<Enter>Y<Enter><Enter>");
  AssayState& s = paired.state;
  s.PointCount = 2;
  s.EntryMode = 4;
  s.X = {0, 1, 2};
  s.Y1 = {0, 4, 10};
  s.Y2 = {0, 6, 12};
  s.Y = {0, 5, 11};
  SetFit(s, 1, -1, 6);
  s.CorrCoeff[Fit::linear] = 1;
  EXPECT_EQ(paired.run(), 124);
  EXPECT_EQ(paired.file("LPT1.PRN"), Expected("curve_paired.prn"));
}

TEST(Hardcopy, TheQuestionWaitsForItsOwnLineAndPrintoutsAccumulate) {
  // "y" after the 9 is dropped; "n" answers.
  AssayRun no(std::string(kStart) + "9 y<Enter>n<Enter>");
  SetLinearFit(no.state);
  EXPECT_EQ(no.run(), 124);
  EXPECT_EQ(no.row(1), " options:");
  EXPECT_EQ(no.file("LPT1.PRN"), "");

  AssayRun twice(std::string(kStart) + "9<Enter>y<Enter><Enter>9<Enter>y<Enter><Enter>");
  // Text already in the printer file has to survive, as each printout is added at the end.
  twice.dir.write("LPT1.PRN", "earlier\r\n");
  twice.state.PointCount = 1;  // no fit yet
  EXPECT_EQ(twice.run(), 124);
  // One printout is the curve table with a single point of zeros, the message for a missing fit
  // and a closing blank line.
  std::string one =
      std::string(50, '=') + "\r\n" + std::string(26, ' ') + "STANDARD CURVE\r\n\r\n\r\nSTANDARD VALUES\r\n" +
      "                 Y1               Y2               Y AVG.\r\n" + "#1" + std::string(5, ' ') + "0.000" +
      std::string(36, ' ') + "0.000\r\n\r\nNO CURVE FIT HAS BEEN COMPUTED\r\n\r\n";
  EXPECT_EQ(twice.file("LPT1.PRN"), "earlier\r\n" + one + one);
}

TEST(Hardcopy, TheSpecimenTables) {
  // Under y = 1 + 2x a test Y of 21 gives 10.
  AssayRun single(Specimens("1", 'y', 2, 'n') +
                  "ABC<Enter>21<Enter>1<Enter>ABCDEFGHIJKLMNOPQRSTUVWXYZ<Enter>41<Enter>" +
                  "0.5<Enter><Enter>y<Enter>");
  // The second specimen gives (41 - 1) / 2 = 20, and the factor 0.5 brings it to 10 as well. The
  // paired readings 20 and 22 below have the mean 21 and lead to 10 again.
  SetLinearFit(single.state);
  EXPECT_EQ(single.run(), 124);
  EXPECT_EQ(single.row(1), " options:");
  EXPECT_EQ(single.file("LPT1.PRN"), Expected("samples_single.prn"));
  AssayRun paired(Specimens("1", 'y', 1, 'y') + "ABC<Enter>20<Enter>22<Enter>1<Enter><Enter>Y<Enter>");
  SetLinearFit(paired.state);
  EXPECT_EQ(paired.run(), 124);
  EXPECT_EQ(paired.file("LPT1.PRN"), Expected("samples_paired.prn"));
}

TEST(Hardcopy, APrinterThatFailsIsReportedAndTheProgramGoesOn) {
  // A folder that is missing fails at once; a failing command when the printout ends.
  struct Case {
    const char* printer;
    const char* keys;
  };
  // A command that never ends is broken off by Ctrl-Break, and reported as failing.
  for (const Case& c :
       {Case{"no such folder/LPT1.PRN", "9<Enter>y<Enter>"}, Case{"|exit 3", "9<Enter>y<Enter><Enter>"},
        Case{"|kill -STOP $$", "9<Enter>y<Enter><Enter><Ctrl-Break>"}}) {
    SCOPED_TRACE(c.printer);
    AssayRun run(std::string(kStart) + c.keys, c.printer);
    SetLinearFit(run.state);
    AssayState before = run.state;
    EXPECT_EQ(run.run(), 124);
    int at = run.find("HARDCOPY NOT PRINTED: PRINTER");
    ASSERT_NE(at, 0);
    EXPECT_EQ(run.row(at / 100 + 1), "|------- press any key to continue ----------|");
    EXPECT_EQ(run.state.Y, before.Y);
  }
  AssayRun on(std::string(kStart) + "9<Enter>y<Enter><Enter><Enter>12<Enter>", "|exit 3");  // and goes on
  SetLinearFit(on.state);
  EXPECT_EQ(on.run(), 0);
}

}  // namespace
}  // namespace assay
