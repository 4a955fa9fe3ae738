// Options 7, 6 and 10: entering, editing, listing, saving and loading the curve.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "assay/tests/assay_run.h"
#include "platform/testing/file_size_limit.h"

namespace assay {
namespace {

using testing::AssayRun;
using testing::kStart;
using testing::SetLinePoints;
using Lines = std::vector<std::string>;

// One number line of ASSAY.TXT: the caller gives the text with its leading blank, and the line end
// is CR LF.
std::string Exp(const char* mantissa) { return std::string(mantissa) + "\r\n"; }

// The snapshot comes before the last Enter because that Enter brings back the menu, and the entry
// screen with the line to be checked would be gone.
TEST(Entry, EachModeFillsTheTableAndSavesIt) {
  struct Case {
    const char* keys;  // after "7" and the count 2; the last Enter follows a snapshot
    // Slot 0 is a filler, so that the expected values have the same indexes, 1 and 2, as the
    // state's arrays.
    std::array<double, 3> x, y, y1, y2;
    int16_t mode;
    const char* shown;  // a line of the entry screen
  };
  // Modes a and b number x themselves, c and d ask for it. Modes b and d take two readings for
  // each point and keep their mean as y: 4 and 6 give 5, 1 and 3 give 2, 10 and 12 give 11. The
  // keys of d already end with an Enter, so the one after the snapshot answers its banner.
  const Case cases[] = {
      {"a<Enter>10<Enter>20", {0, 1, 2}, {0, 10, 20}, {}, {}, 1, "X =  2.0"},
      {"B<Enter>4<Enter>6<Enter>1<Enter>3",
       {0, 1, 2},
       {0, 5, 2},
       {0, 4, 1},
       {0, 6, 3},
       2,
       "AVERAGE OF 4.000 & 6.000 = 5.000"},
      {"c<Enter>1.5<Enter>2<Enter>-3<Enter>4E2", {0, 1.5, -3}, {0, 2, 400}, {}, {}, 3, "Y = ?   4E2"},
      {"D<Enter>1<Enter>4<Enter>6<Enter>2<Enter>10<Enter>12<Enter>",
       {0, 1, 2},
       {0, 5, 11},
       {0, 4, 10},
       {0, 6, 12},
       4,
       "average of 10.000 & 12.000 = 11.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    AssayRun run(std::string(kStart) + "7<Enter>2<Enter>" + c.keys + "<Snap:entry.txt><Enter>");
    // Status 124 is the expected end in these tests: the script is used up while the program waits
    // for a key, here at the menu.
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.row(1), " options:");
    EXPECT_NE(run.file("entry.txt").find(c.shown), std::string::npos) << run.file("entry.txt");
    EXPECT_EQ(run.state.PointCount, 2);
    EXPECT_EQ(run.state.EntryMode, c.mode);
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(run.state.X[i], c.x[i]) << i;
      EXPECT_EQ(run.state.Y[i], c.y[i]) << i;
      EXPECT_EQ(run.state.Y1[i], c.y1[i]) << i;
      EXPECT_EQ(run.state.Y2[i], c.y2[i]) << i;
    }
  }
  // An entry's points are its own again after a load.
  AssayRun after_load(std::string(kStart) +
                      "10<Enter>7<Enter>1<Enter>d<Enter>1<Enter>2<Enter>4<Enter><Enter>");
  // A count of 0 is a valid file, so the load succeeds and marks the curve as loaded; the entry of
  // one point that follows has to take the mark away.
  after_load.dir.write("ASSAY.TXT", "0\r\n");
  after_load.run();
  EXPECT_FALSE(after_load.state.CurveLoaded);
  // The file of the first case, byte for byte: 79 bytes for (1, 10), (2, 20).
  AssayRun run(std::string(kStart) + "7<Enter>2<Enter>a<Enter>10<Enter>20<Enter>");
  run.run();
  // The count line has 3 bytes and each of the four numbers 17 characters and a line end, so 3 + 4
  // * 19 = 79.
  EXPECT_EQ(run.file("ASSAY.TXT"), "2\r\n" + Exp(" 1.0000000000E+00") + Exp(" 1.0000000000E+01") +
                                       Exp(" 2.0000000000E+00") + Exp(" 2.0000000000E+01"));
}

TEST(Entry, ModeDWaitsAtItsBannerAndTheOthersDoNot) {
  // The script stops one Enter short of answering the banner, so the run ends there and the screen
  // still shows it. The script for c has no such Enter either and yet reaches the menu.
  AssayRun d(std::string(kStart) + "7<Enter>1<Enter>d<Enter>1<Enter>2<Enter>4<Enter>");
  EXPECT_EQ(d.run(), 124);
  EXPECT_NE(d.find("average of 2.000 & 4.000 = 3.000"), 0);
  EXPECT_NE(d.find("|------- press any key to continue ----------|"), 0);
  EXPECT_EQ(d.state.EntryMode, 0);  // set once the banner is answered
  AssayRun c(std::string(kStart) + "7<Enter>1<Enter>c<Enter>1<Enter>2<Enter>");
  EXPECT_EQ(c.run(), 124);
  EXPECT_EQ(c.row(1), " options:");
}

TEST(Entry, AMalformedAnswerIsAskedAgainWithTheRestOfItsLineTriedFirst) {
  // For point 1, abc is refused and 10 taken. For point 2, abc and def are refused one after the
  // other, which gives two messages for one line; then .5 is refused for want of a digit before
  // the point, and 20 from the same line is taken. The run ends at the question for point 3.
  AssayRun run(std::string(kStart) + "7<Enter>3<Enter>a<Enter>abc<Enter>10<Enter>abc def<Enter>.5 20<Enter>");
  EXPECT_EQ(run.run(), 124);
  // The screen has scrolled by the four lines of the third point.
  EXPECT_EQ(run.rows(9, 25),
            (Lines{"Y = ?  abc", "BAD INPUT!  TRY 0.NUMBER", "10", "", "N =  2", "X =  2.0", "",
                   "Y = ?  abc def", "BAD INPUT!  TRY 0.NUMBER", "BAD INPUT!  TRY 0.NUMBER", ".5 20",
                   "BAD INPUT!  TRY 0.NUMBER", "", "N =  3", "X =  3.0", "", "Y = ?"}));
  EXPECT_EQ(run.state.Y[1], 10.0);
  EXPECT_EQ(run.state.Y[2], 20.0);
}

TEST(Entry, AValueBeyondTheRealsRangeIsSaidToBeOutOfRange) {
  // 2e38 gets one message and the line with 1e39 and 1e100 two, one for each number. A word that
  // is no number still gets the other message, and 1.7e38, the limit itself, is accepted.
  AssayRun run(std::string(kStart) +
               "7<Enter>2<Enter>a<Enter>2e38<Enter>1e39 1e100<Enter>abc<Enter>1.7e38<Enter>");
  EXPECT_EQ(run.run(), 124);
  EXPECT_EQ(run.rows(13, 21),
            (Lines{"Y = ?  2e38", "OUT OF RANGE!  TRY -1.7E38 TO 1.7E38", "1e39 1e100",
                   "OUT OF RANGE!  TRY -1.7E38 TO 1.7E38", "OUT OF RANGE!  TRY -1.7E38 TO 1.7E38", "abc",
                   "BAD INPUT!  TRY 0.NUMBER", "1.7e38", ""}));
  EXPECT_EQ(run.state.Y[1], 1.7e38);
}

TEST(Entry, TheCountMustBeOneTo50) {
  // Unlike a reading, a refused count has its whole question asked again, so the snapshot holds
  // four questions and three messages. The q comes after the snapshot and answers the question for
  // the mode.
  AssayRun run(std::string(kStart) + "7<Enter>0<Enter>51<Enter>two<Enter>1<Enter><Snap:count.txt>q<Enter>");
  SetLinePoints(run.state);
  EXPECT_EQ(run.run(), 124);
  EXPECT_EQ(
      run.snap_rows("count.txt", 2, 8),
      (Lines{"enter the number of data points for standard curve  0", "OUT OF RANGE!  TRY 1 TO 50",
             "enter the number of data points for standard curve  51", "OUT OF RANGE!  TRY 1 TO 50",
             "enter the number of data points for standard curve  two", "BAD INPUT!  TRY A WHOLE NUMBER",
             "enter the number of data points for standard curve  1"}));
  // A letter that names no mode asks nothing and saves the table as it is.
  EXPECT_EQ(run.state.PointCount, 1);
  // The four points set before the run are still in the table, but the count is now 1, so only (1,
  // 3) is written.
  EXPECT_EQ(run.file("ASSAY.TXT"), "1\r\n" + Exp(" 1.0000000000E+00") + Exp(" 3.0000000000E+00"));
}

TEST(Entry, AnIndexModeNumbersThePointsAgain) {
  // The first entry leaves x at 7 and 8. The second, in mode a, has to put 1 and 2 in their place
  // and not keep the x values typed before.
  AssayRun run(std::string(kStart) + "7<Enter>2<Enter>c<Enter>7<Enter>1<Enter>8<Enter>2<Enter>" +
               "7<Enter>2<Enter>a<Enter>3<Enter>4<Enter>");
  run.run();
  EXPECT_EQ(run.state.X[1], 1.0);
  EXPECT_EQ(run.state.X[2], 2.0);
  EXPECT_EQ(run.state.Y[2], 4.0);
}

TEST(Edit, IndexModesAskOnlyForYAndTheOthersForBoth) {
  {
    AssayRun run(std::string(kStart) + "6<Enter>e<Enter>0<Enter>2<Enter>x<Enter>25<Enter>");
    SetLinePoints(run.state);
    // Mode 2 numbers the points itself, so the edit shows X =  2 without asking and takes only y.
    // The script answers 0, which is out of range, then 2, then x, which is no number, then 25.
    run.state.EntryMode = 2;
    // A reading is planted to show that the edit leaves it alone: afterwards y is 25 although the
    // stored first reading is still 4, so y need no longer be the mean of its readings.
    run.state.Y1[2] = 4;
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.rows(1, 17),
              (Lines{"which data pair ?   0", "OUT OF RANGE!  TRY 1 TO 50", "which data pair ?   2", "",
                     " DATA 2 PRESENTLY", "", "X =  2.000", "Y =  5.000", "", "INPUT NEW DATA:", "X =  2", "",
                     "Y = ?  x", "BAD INPUT!  TRY 0.NUMBER", "Y = ?  25", "", ""}));
    EXPECT_EQ(run.row(18), "press (return) = more or O = options");
    // Attribute 0x70 is black on light grey, the reverse video of text mode; row 3 holds the
    // question that was answered with 2.
    EXPECT_EQ(run.attr(1, 3), 0x70);
    EXPECT_EQ(run.state.X[2], 2.0);
    EXPECT_EQ(run.state.Y[2], 25.0);
    EXPECT_EQ(run.state.Y1[2], 4.0);       // the readings stay
    EXPECT_EQ(run.file("ASSAY.TXT"), "");  // an edit saves nothing
  }
  // Mode 0 is the state before an entry has been made; like modes 3 and 4 it has no numbering of
  // its own, so the edit asks for x too.
  for (int16_t mode : {int16_t{0}, int16_t{3}, int16_t{4}}) {
    AssayRun run(std::string(kStart) + "6<Enter>E<Enter>3<Enter>-1.5<Enter>8<Enter>");
    SetLinePoints(run.state);
    run.state.EntryMode = mode;
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.rows(8, 11), (Lines{"INPUT NEW DATA:", "X = ?  -1.5", "", "Y = ?  8"})) << mode;
    EXPECT_EQ(run.state.X[3], -1.5);
    EXPECT_EQ(run.state.Y[3], 8.0);
  }
}

TEST(Edit, ReturnAsksAgainAndOGoesBackToTheMenu) {
  AssayRun more(std::string(kStart) + "6<Enter>e<Enter>1<Enter>9<Enter><Enter>");
  SetLinePoints(more.state);
  // With an index mode the 9 is taken as y and the next key answers the closing question; in a
  // mode that asks for x the same keys would fall one question short.
  more.state.EntryMode = 1;
  EXPECT_EQ(more.run(), 124);
  // Return leads back to the choice between editing and listing, not straight to the question for
  // the data pair.
  EXPECT_EQ(more.row(1), "do you wish to E)dit or L)ist data points of standard curve");
  AssayRun options(std::string(kStart) + "6<Enter>e<Enter>1<Enter>9<Enter>o<Enter>");
  SetLinePoints(options.state);
  options.state.EntryMode = 1;
  EXPECT_EQ(options.run(), 124);
  EXPECT_EQ(options.row(1), " options:");
  // Any other answer to the first question goes back at once.
  AssayRun other(std::string(kStart) + "6<Enter>x<Enter>");
  EXPECT_EQ(other.run(), 124);
  EXPECT_EQ(other.row(1), " options:");
}

TEST(List, ThePointsGoThroughTheStandardOutputOneWaitEach) {
  // The script answers one wait, so the list gets as far as the second of the four points.
  AssayRun run(std::string(kStart) + "6<Enter>l<Enter><Enter>");
  SetLinePoints(run.state);
  EXPECT_EQ(run.run(), 124);
  const std::string point1 = "\r\n# OF POINTS =  4\r\nN =  1\r\n\r\nX =  1.000\r\nY =  3.000\r\n";
  const std::string banner = "|------- press any key to continue ----------|\r\n";
  const std::string point2 = "\r\n# OF POINTS =  4\r\nN =  2\r\n\r\nX =  2.000\r\nY =  5.000\r\n";
  EXPECT_EQ(run.out, point1 + banner + point2);
  // From the list on, everything goes that way, the menu included.
  AssayRun all(std::string(kStart) + "6<Enter>l<Enter><Enter><Enter><Enter><Enter>1<Enter><Enter>");
  SetLinePoints(all.state);
  EXPECT_EQ(all.run(), 124);
  EXPECT_NE(all.out.find("  please make your selection:  \r\n"), std::string::npos);
  EXPECT_NE(all.out.find(" LINEAR \r\n"), std::string::npos);
  EXPECT_NE(all.out.find("\a"), std::string::npos);
  // The bell character in the output also goes through the BIOS teletype, which sounds it; a count
  // of one shows that it is not sounded a second time on another path.
  EXPECT_EQ(all.bells(), 1u);
  // With no points the list clears the screen and the menu follows at once.
  AssayRun none(std::string(kStart) + "6<Enter>L<Enter>");
  EXPECT_EQ(none.run(), 124);
  EXPECT_EQ(none.out.substr(0, 11), " options:  ");
}

TEST(Load, ACurveFromTheFileReplacesOnlyThePoints) {
  AssayRun run(std::string(kStart) + "10<Enter>");
  // The name is in lower case and the load still has to find it. The count is 3, but the numbers
  // run out: point 1 is (1, 10), x of point 2 is 2 with 20 and extra skipped, and the rest read as
  // 0.
  run.dir.write("assay.txt", "3\r\n 1.0E+00\r\n 1.0E+01\r\n2 20 extra\r\n\r\n");
  SetLinePoints(run.state);
  // The mode, the fit, its correlation and a reading are given values that a load could disturb;
  // each is expected unchanged below.
  run.state.EntryMode = 4;
  run.state.CurrentFit = Fit::power;
  run.state.CorrCoeff[Fit::power] = 0.5;
  run.state.Y1[1] = 7;
  EXPECT_EQ(run.run(), 124);
  EXPECT_EQ(run.row(1), " options:");
  EXPECT_EQ(run.state.PointCount, 3);
  EXPECT_EQ(run.state.X[2], 2.0);
  EXPECT_EQ(run.state.Y[2], 0.0);  // the rest of the line is skipped, the end reads as 0
  EXPECT_EQ(run.state.X[3], 0.0);
  EXPECT_EQ(run.state.X[4], 4.0);  // beyond the count nothing changes
  EXPECT_EQ(run.state.EntryMode, 4);
  EXPECT_TRUE(run.state.CurveLoaded);
  EXPECT_EQ(run.state.CurrentFit, Fit::power);
  EXPECT_EQ(run.state.CorrCoeff[Fit::power], 0.5);
  EXPECT_EQ(run.state.Y1[1], 7.0);
}

TEST(Load, AFileThatCannotBeLoadedLeavesThePointsAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(const pc::testing::TempDir&)> make;
    const char* line;
  };
  // The cases fail at different stages: two when the file is opened, one at a number inside it and
  // one at the count, where 51 is just past the table's 50.
  const Case cases[] = {
      {"missing", [](const pc::testing::TempDir&) {}, "ASSAY.TXT NOT LOADED: FILE NOT FOUND"},
      {"a folder", [](const pc::testing::TempDir& d) { d.mkdir("ASSAY.TXT"); },
       "ASSAY.TXT NOT LOADED: ACCESS DENIED"},
      {"a bad number", [](const pc::testing::TempDir& d) { d.write("ASSAY.TXT", "2\r\n1\r\n1,5\r\n"); },
       "ASSAY.TXT NOT LOADED: BAD NUMBER ON LINE 3"},
      {"a count of 51", [](const pc::testing::TempDir& d) { d.write("ASSAY.TXT", "51\r\n"); },
       "ASSAY.TXT NOT LOADED: COUNT 51 IS NOT 0 TO 50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssayRun run(std::string(kStart) + "10<Enter>");
    c.make(run.dir);
    SetLinePoints(run.state);
    AssayState before = run.state;
    EXPECT_EQ(run.run(), 124);
    EXPECT_EQ(run.rows(18, 23), (Lines{"", "", "-----LOADING THE FILE: ASSAY.TXT -----", c.line,
                                       "THE DATA POINTS IN MEMORY ARE UNCHANGED",
                                       "|------- press any key to continue ----------|"}));
    EXPECT_EQ(run.state.PointCount, before.PointCount);
    EXPECT_EQ(run.state.X, before.X);
    EXPECT_EQ(run.state.Y, before.Y);
  }
  // One Enter, and the menu is back.
  AssayRun run(std::string(kStart) + "10<Enter><Enter>");
  EXPECT_EQ(run.run(), 124);
  EXPECT_EQ(run.row(1), " options:");
}

TEST(Save, AFailedSaveKeepsThePreviousFileAndThePoints) {
  struct Case {
    const char* what;
    std::function<void(const pc::testing::TempDir&)> make;
    rlim_t size_limit;  // the largest file the run may write, 0 for none
    const char* line;
  };
  const Case cases[] = {
      {"a read-only ASSAY.TXT",
       [](const pc::testing::TempDir& d) {
         d.write("ASSAY.TXT", "old");
         chmod(d.file("ASSAY.TXT").c_str(), 0444);
       },
       0, "ASSAY.TXT NOT SAVED: ACCESS DENIED"},
      {"no room for the new file", [](const pc::testing::TempDir& d) { d.write("ASSAY.TXT", "old"); }, 4,
       "ASSAY.TXT NOT SAVED: DISK WRITE ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssayRun run(std::string(kStart) + "7<Enter>1<Enter>a<Enter>5<Enter>");
    // The file has to be made after the AssayRun, since the directory it goes into belongs to the
    // run.
    c.make(run.dir);
    {
      // The limit holds for the run alone and ends with this block, so the checks below work
      // without it. At 4 bytes it lets the 3 bytes of the old file be, but the new one needs 3 + 2
      // * 19 = 41.
      std::optional<pc::testing::FileSizeLimit> limit;
      if (c.size_limit != 0) limit.emplace(c.size_limit);
      EXPECT_EQ(run.run(), 124);
    }
    EXPECT_EQ(run.file("ASSAY.TXT"), "old");
    EXPECT_NE(run.find(c.line), 0);
    EXPECT_NE(run.find("THE DATA POINTS ARE STILL IN MEMORY"), 0);
    EXPECT_EQ(run.state.PointCount, 1);
    EXPECT_EQ(run.state.Y[1], 5.0);
    // Counting the directory's entries finds a leftover under whatever name: ASSAY.TXT has to be
    // the only one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "a scratch file was left";
  }
  // A save that works leaves no scratch file behind, and a file of the user's
  // named like the scratch files of old is not one.
  AssayRun run(std::string(kStart) + "7<Enter>1<Enter>a<Enter>5<Enter>");
  // The save must neither overwrite this file nor remove it, so two entries are expected at the
  // end, this one and ASSAY.TXT.
  run.dir.write("ASSAY.$$$", "notes");
  run.run();
  EXPECT_EQ(run.file("ASSAY.$$$"), "notes");
  EXPECT_EQ(run.file("ASSAY.TXT").substr(0, 3), "1\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.dir.path()),
                          std::filesystem::directory_iterator()),
            2);
}

// The largest curve the table holds goes to ASSAY.TXT and comes back whole.
TEST(Save, AFullCurveOfFiftyPointsLoadsAgain) {
  std::string readings;
  // Reading i is 3 * i, so each point has a y of its own, and a shift by one place would show:
  // point 1 is (1, 3) and point 50 is (50, 150).
  for (int i = 1; i <= kMaxPoints; ++i) readings += std::to_string(i * 3) + "<Enter>";
  AssayRun save(std::string(kStart) + "7<Enter>50<Enter>a<Enter>" + readings);
  EXPECT_EQ(save.run(), 124);
  ASSERT_EQ(save.state.PointCount, kMaxPoints);
  const std::string file = save.file("ASSAY.TXT");
  ASSERT_EQ(file.substr(0, 4), "50\r\n");

  // The second run has a fresh state and a directory of its own, so the text of ASSAY.TXT is all
  // that passes from one to the other.
  AssayRun load(std::string(kStart) + "10<Enter>");
  load.dir.write("ASSAY.TXT", file);
  EXPECT_EQ(load.run(), 124);
  EXPECT_EQ(load.find("NOT LOADED"), 0);
  EXPECT_EQ(load.state.PointCount, kMaxPoints);
  EXPECT_TRUE(load.state.CurveLoaded);
  EXPECT_EQ(load.state.X[kMaxPoints], 50.0);
  EXPECT_EQ(load.state.Y[kMaxPoints], 150.0);
  EXPECT_EQ(load.state.Y[1], 3.0);
}

}  // namespace
}  // namespace assay
