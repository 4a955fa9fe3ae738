// The real assayfit binary: headless with key scripts, and as a batch job with
// its answers on the standard input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/testing/pty_program.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace assay {
namespace {

using pc::testing::program_path;
using pc::testing::read_file;
using pc::testing::RunOptions;
using pc::testing::TempDir;
using Lines = std::vector<std::string>;

std::string Data(const std::string& name) {
  return read_file(std::string(PC_SOURCE_DIR) + "/assay/tests/data/" + name);
}

struct AssayfitRun {
  int status = -1;
  std::string out, err;
  Lines rows;  // the screen at the end, trailing blanks cut
};

// assayfit in `dir` with the key script `keys` and, when `input` names a file of
// `dir`, that file as its standard input.
AssayfitRun RunAssayfit(const TempDir& dir, const std::string& keys, const std::string& input = {},
                        const std::map<std::string, std::string>& env = {}) {
  RunOptions options;
  options.env = env;
  options.env["PC_FRONTEND"] = "headless";
  options.env["PC_KEYS"] = keys;
  options.working_dir = dir.path();
  if (!input.empty()) options.stdin_file = dir.file(input);
  options.screen_file = "screen.txt";
  auto result = pc::testing::run_binary(program_path("assayfit"), options);
  return AssayfitRun{result.exit_status, result.out, result.err,
                     pc::testing::screen_text_rows(result.screen)};
}

TEST(Assayfit, KeyScriptsDriveTheMenu) {
  TempDir dir;
  AssayfitRun quit = RunAssayfit(dir, "<Enter>12<Enter>");
  EXPECT_EQ(quit.status, 0) << quit.err;
  EXPECT_EQ(quit.rows[0], " options:");
  EXPECT_EQ(quit.rows[16], "12");  // the screen is not cleared at the end
  EXPECT_EQ(quit.out, "");
  // Keys that run out while the program waits end the run as the platform does.
  AssayfitRun waiting = RunAssayfit(dir, "<Enter>7<Enter>");
  EXPECT_EQ(waiting.status, 124);
  EXPECT_EQ(waiting.rows[1], "enter the number of data points for standard curve");
}

TEST(Assayfit, ARecordedSessionReplaysAsABatchJob) {
  TempDir dir;
  dir.write("session.txt", Data("session.txt"));
  dir.write("LPT1.PRN", "printed before\r\n");
  AssayfitRun run = RunAssayfit(dir, "<Enter>7<Enter>4<Enter>c<Enter>", "session.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.read("ASSAY.TXT"),
            "4\r\n 1.0000000000E+00\r\n 3.0000000000E+00\r\n 2.0000000000E+00\r\n 5.0000000000E+00\r\n"
            " 3.0000000000E+00\r\n 7.0000000000E+00\r\n 4.0000000000E+00\r\n 9.0000000000E+00\r\n");
  // The printouts follow the one that was there.
  EXPECT_EQ(dir.read("LPT1.PRN"),
            "printed before\r\n" + Data("curve_single.prn") + Data("samples_single.prn"));
  // From the list on, the screen output is the standard output's.
  EXPECT_EQ(run.out.substr(0, 58), "\r\n# OF POINTS =  4\r\nN =  1\r\n\r\nX =  1.000\r\nY =  3.000\r\n|---");
  EXPECT_NE(run.out.find("X =  4.000\r\nY =  9.000\r\n"), std::string::npos);
  EXPECT_NE(run.out.find(" options:  \r\n"), std::string::npos);
  EXPECT_EQ(run.out.substr(run.out.size() - 33), "  please make your selection:  \r\n");
}

TEST(Assayfit, TheEndOfTheStandardInputEndsTheRunAndKeepsTheSavedCurve) {
  const std::string saved = "1\r\n 1.0000000000E+00\r\n 2.0000000000E+00\r\n";
  struct Case {
    const char* what;
    const char* keys;
    const char* input;
    std::string file;  // ASSAY.TXT afterwards
  };
  const Case cases[] = {
      {"in the middle of an entry", "<Enter>7<Enter>3<Enter>a<Enter>", "10\n20\n", saved},
      {"at the menu after an entry", "<Enter>7<Enter>1<Enter>a<Enter>", "10\n",
       "1\r\n 1.0000000000E+00\r\n 1.0000000000E+01\r\n"},
      {"an empty file at the first line", "<Enter>6<Enter>", "", saved},
      {"a last line without its line end", "<Enter>6<Enter>", "e\n2", saved},
      {"a malformed answer at a strict read", "<Enter>6<Enter>", "e\nabc\n", saved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("ASSAY.TXT", saved);
    dir.write("input.txt", c.input);
    AssayfitRun run = RunAssayfit(dir, c.keys, "input.txt");
    EXPECT_EQ(run.status, 3) << run.err;
    int last = 24;
    while (last > 0 && run.rows[last].empty()) --last;
    EXPECT_EQ(run.rows[last], "END OF INPUT: ASSAYFIT STOPS");
    EXPECT_EQ(dir.read("ASSAY.TXT"), c.file);
  }
}

TEST(Assayfit, ARefusalInABatchTakesOnlyTheLinesOfTheStepItStandsFor) {
  // Each batch lists the (empty) table first, so that what follows reaches the
  // standard output, and ends with 12 at the menu: a refusal that took a line of
  // its own would take the 12, and the run would end at the input's end.
  const std::string good =
      "2\r\n 1.0000000000E+00\r\n 2.0000000000E+00\r\n 2.0000000000E+00\r\n"
      " 1.6000000000E+01\r\n";
  struct Case {
    const char* what;
    std::string assay_txt;  // "" for none
    bool read_only;         // ASSAY.TXT cannot be written
    const char* printer;    // PC_PRINTER, "" for the default
    const char* input;
    const char* said;
  };
  const Case cases[] = {
      {"a load of a missing file", "", false, "", "l\n10\n12\n", "ASSAY.TXT NOT LOADED: FILE NOT FOUND"},
      {"a save to a read-only file", good, true, "", "l\n7\n1\na\n5\n12\n",
       "ASSAY.TXT NOT SAVED: ACCESS DENIED"},
      {"a curve printout whose printer cannot open", "", false, "no such folder/LPT1.PRN", "l\n9\ny\n\n12\n",
       "HARDCOPY NOT PRINTED: PRINTER"},
      {"a curve printout whose printer fails at its end", "", false, "|exit 3", "l\n9\ny\n\n12\n",
       "HARDCOPY NOT PRINTED: PRINTER WRITE FAULT"},
      {"a specimen table whose printer cannot open", good, false, "no such folder/LPT1.PRN",
       "l\n10\n1\n\n8\ny\n1\ny\n1\nn\nA\n11\n1\n\ny\n12\n", "HARDCOPY NOT PRINTED: PRINTER"},
      // No points: the four fits that cannot be computed and the reason in the
      // places of the best fit's two screens take the seven lines (not empty
      // ones here) that a curve with a best fit takes.
      {"option 5 with no curve at all", "", false, "", "l\n5\nx\nx\nx\nx\nx\nx\nx\n12\n",
       "NO CURVE CAN BE COMPUTED FROM THESE DATA POINTS"},
      // The power fit of the file's points, then an entry with a y below 0.
      {"a graph without a logarithm", good, false, "", "l\n10\n2\n\n7\n2\nc\n1\n1\n2\n-1\n11\n12\n",
       "POWER GRAPH CANNOT BE DRAWN: Y OF POINT 2 IS 0 OR LESS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (!c.assay_txt.empty()) dir.write("ASSAY.TXT", c.assay_txt);
    if (c.read_only) ::chmod(dir.file("ASSAY.TXT").c_str(), 0444);
    dir.write("input.txt", c.input);
    std::map<std::string, std::string> env;
    if (*c.printer) env["PC_PRINTER"] = c.printer;
    AssayfitRun run = RunAssayfit(dir, "<Enter>6<Enter>", "input.txt", env);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("END OF INPUT"), std::string::npos);
    EXPECT_EQ(run.out.find("BAD INPUT"), std::string::npos) << "a line went to the wrong question";
  }
}

// A line of the standard input keeps 255 characters and the rest is skipped, so
// that no line is held whole however long; passing the limit is said once.
TEST(Assayfit, ALongLineOfTheStandardInputIsCutAndSaid) {
  const std::string notice = "STANDARD INPUT LINE 1 IS LONGER THAN 255 CHARACTERS: THE REST IS SKIPPED";
  for (size_t length : {size_t{255}, size_t{256}, size_t{1} << 20}) {
    PC_CASE(length);
    TempDir dir;
    dir.write("input.txt", std::string(length, '7') + "\r\n");
    AssayfitRun run = RunAssayfit(dir, "<Enter>7<Enter>1<Enter>a<Enter>", "input.txt");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(std::count(run.rows.begin(), run.rows.end(), notice), length > 255 ? 1 : 0);
  }
}

// In a terminal, a printer command that does not end leaves the keyboard to the
// person: Ctrl-C breaks the printout off, the command is stopped, and the
// program reports the printer and goes on. The command has nothing of the
// program's open but its printout and the standard output and error: not the
// terminal the front-end draws on.
TEST(Assayfit, CtrlCBreaksOffAPrinterCommandThatDoesNotEnd) {
  namespace fs = std::filesystem;
  TempDir dir;
  pc::testing::PtyProgram::Options options;
  options.working_dir = dir.path();
  // The command takes the printout and then never ends.
  options.env = {{"PC_PRINTER", "|cat > printout; exec sleep 600"}};
  pc::testing::PtyProgram assayfit(program_path("assayfit"), options);
  ASSERT_TRUE(assayfit.read_until("\x1b[c")) << pc::testing::shown(assayfit.seen());
  assayfit.type("\x1b[?62;22c");
  assayfit.type("\r7\r2\ra\r1\r2\r9\ry\r");
  ASSERT_TRUE(assayfit.read_until("press any key"));
  assayfit.type("\r");
  // The printout is in and the command sleeps: the program waits for it.
  const std::string id = std::to_string(assayfit.pid());
  fs::path command;
  for (int i = 0; i < 2000 && command.empty(); ++i) {
    std::string child = read_file("/proc/" + id + "/task/" + id + "/children");
    std::error_code ignored;
    fs::path proc = "/proc/" + child.substr(0, child.find(' '));
    if (!child.empty() && fs::read_symlink(proc / "exe", ignored).filename() == "sleep") command = proc;
    if (command.empty()) usleep(5000);
  }
  ASSERT_FALSE(command.empty());
  // What the command holds once it has settled (sleep opens its locale files a
  // moment as it starts); a descriptor it inherited would stay.
  const std::vector<std::string> standard = {"0", "1", "2"};
  std::vector<std::string> open;
  for (int i = 0; i < 200 && open != standard; ++i) {
    if (i > 0) usleep(5000);
    open.clear();
    for (const auto& fd : fs::directory_iterator(command / "fd")) open.push_back(fd.path().filename());
    std::sort(open.begin(), open.end());
  }
  EXPECT_EQ(open, standard);

  assayfit.type("\x03");
  EXPECT_TRUE(assayfit.read_until("HARDCOPY NOT PRINTED: PRINTER WRITE FAULT (DOS ERROR 160)"));
  assayfit.type("\r12\r");
  EXPECT_EQ(assayfit.wait(), 0);
  EXPECT_FALSE(dir.read("printout").empty());
  EXPECT_FALSE(fs::exists(command)) << "the command still runs";
}

}  // namespace
}  // namespace assay
