// Alt-F1, Alt-F2, Alt-T and Alt-L: prompts, the extension rule, the overwrite
// question, missing files and failing ones.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/table_case.h"
#include "tessella_run.h"

namespace designer_test {
namespace {

namespace fs = std::filesystem;

std::string script(const std::string& keys) { return std::string(kStart) + keys + std::string(kQuit); }

// A design that uses colours, line pieces and row 25.
const std::string kDrawing =
    "<Ctrl-F>14<Enter>Title<Tab><Home><Down><Down><F1><Right><Right><Right><F2>"
    "<Ctrl-B>1<Enter>N<End><Down><Down>bottom<Ins><Alt-C>0017<Enter><F10><Up><Up><F10>";

TEST(ScreenFiles, BinarySaveAndLoadGiveTheDesignBack) {
  TempDir dir;
  RunResult run =
      run_tessella(dir.path(), script(kDrawing + "<Snap:drawn.bin><Alt-F1>DEMO<Enter><Snap:saved.bin>"
                                                 "<Ctrl-B>0<Enter>Y<Alt-F2>DEMO<Enter><Snap:loaded.bin>"));
  ASSERT_EQ(run.exit_status, 0);
  Screen drawn = read_screen(dir / "drawn.bin");
  Screen saved = read_screen(dir / "saved.bin");
  Screen loaded = read_screen(dir / "loaded.bin");
  std::vector<uint8_t> file = read_bytes(dir / "DEMO.Scn");
  ASSERT_EQ(file.size(), 4000u);
  ASSERT_TRUE(drawn.valid() && saved.valid() && loaded.valid());

  // The file holds rows 2-25 as they were and a blank row 1 in the pen.
  EXPECT_TRUE(std::equal(file.begin() + 160, file.end(), drawn.bytes.begin() + 160));
  Screen in_file{file};
  uint8_t pen = in_file.attr(1, 1);
  for (int x = 1; x <= 80; ++x) {
    EXPECT_EQ(in_file.ch(x, 1), ' ') << x;
    EXPECT_EQ(in_file.attr(x, 1), pen) << x;
  }
  EXPECT_EQ(pen, 14 | (1 << 4));  // yellow on blue

  // Saving leaves the work screen as it was; the prompt took the indicators
  // from column 40 of the status line.
  EXPECT_TRUE(std::equal(saved.bytes.begin(), saved.bytes.begin() + 78, drawn.bytes.begin()));
  EXPECT_TRUE(std::equal(saved.bytes.begin() + 160, saved.bytes.end(), drawn.bytes.begin() + 160));
  EXPECT_EQ(saved.text(40, 80, 1), std::string(41, ' '));
  // Loading brings back every cell of rows 2-25 and the labels on row 1.
  EXPECT_TRUE(std::equal(loaded.bytes.begin() + 160, loaded.bytes.end(), drawn.bytes.begin() + 160));
  EXPECT_EQ(loaded.text(1, 4, 1), "Col:");
  EXPECT_EQ(loaded.text(8, 11, 1), "Row:");
  EXPECT_EQ(loaded.text(15, 80, 1), std::string(66, ' '));
  // The field file goes beside the screen file.
  EXPECT_TRUE(fs::exists(dir / "DEMO.Fld"));
}

TEST(ScreenFiles, TheExtensionRuleIsCaseSensitiveAndCutsTheName) {
  struct Case {
    std::string typed;
    std::string file;
  };
  const Case cases[] = {
      {"DEMO", "DEMO.Scn"},
      {"pic.Scn", "pic.Scn"},
      {"demo.scn", "demo.scn.Scn"},
      {"abcdefghijkl", "abcdefghijkl.S"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.typed);
    TempDir dir;
    // A name too long for its field file brings a report from the field file step.
    RunResult run = run_tessella(dir.path(), script("<Alt-F1>" + c.typed + "<Enter><Esc>"));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(read_bytes(dir / c.file).size(), 4000u);
  }
}

TEST(ScreenFiles, TextSaveWritesTheCharactersOnly) {
  TempDir dir;
  RunResult run =
      run_tessella(dir.path(), script("<Home>Hello<End>x  y<Tab><Right><Right><Alt-T>plan<Enter>"));
  ASSERT_EQ(run.exit_status, 0);
  std::vector<uint8_t> file = read_bytes(dir / "plan.ASC");

  std::string expected = "\r\nHello\r\n";
  for (int row = 3; row <= 22; ++row) expected += "\r\n";
  expected += "x  y \xC4\xC4\r\n\r\n";
  expected += "Move the cursor or Press Alt-H for Help\r\n";
  EXPECT_EQ(std::string(file.begin(), file.end()), expected);
}

TEST(ScreenFiles, TextLoadShowsTheFileInBrightWhite) {
  TempDir dir;
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  text = std::string(100, 'w') + "\r\n" + text;
  std::ofstream(dir / "words.ASC", std::ios::binary) << text;
  RunResult run = run_tessella(dir.path(), script("<Alt-L>words<Enter><Snap:shown.bin>"));
  ASSERT_EQ(run.exit_status, 0);
  Screen s = read_screen(dir / "shown.bin");
  EXPECT_EQ(s.text(15, 39, 1), std::string(25, 'w'));  // the labels and numbers are back on row 1
  EXPECT_EQ(s.text(1, 4, 1), "Col:");
  EXPECT_EQ(s.text(1, 7, 2), "line 1 ");
  EXPECT_EQ(s.text(1, 7, 25), "line 24");
  EXPECT_EQ(s.attr(20, 20), 15);
  EXPECT_EQ(s.text(1, 4, 1), "Col:");
}

TEST(ScreenFiles, OverwriteAnsweredNoWritesNothingButNamesTheScreen) {
  TempDir dir;
  std::vector<uint8_t> old(4000, 'o');
  write_bytes(dir / "OLD.Scn", old);
  // Before any binary save or load Alt-F does nothing; after the refused
  // overwrite the screen has a name, so Alt-F opens the field form (which Esc
  // twice leaves).
  RunResult run = run_tessella(dir.path(), script("<Snap:start.bin><Alt-F><Snap:before.bin><Alt-F1>OLD<Enter>"
                                                  "n<Snap:after.bin><Alt-F><Snap:form.bin><Esc><Esc>"));
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(read_bytes(dir / "OLD.Scn"), old);
  EXPECT_EQ(read_screen(dir / "start.bin").bytes, read_screen(dir / "before.bin").bytes);
  Screen before = read_screen(dir / "before.bin");
  Screen after = read_screen(dir / "after.bin");
  Screen form = read_screen(dir / "form.bin");
  EXPECT_EQ(after.text(40, 80, 1), std::string(41, ' '));
  EXPECT_NE(form.bytes, after.bytes);
  EXPECT_TRUE(std::equal(before.bytes.begin() + 160, before.bytes.end(), after.bytes.begin() + 160));
}

TEST(ScreenFiles, OverwriteAnsweredYesReplacesTheFile) {
  TempDir dir;
  write_bytes(dir / "OLD.Scn", std::vector<uint8_t>(4000, 'o'));
  RunResult run = run_tessella(dir.path(), script("hi<Alt-F1>OLD<Enter>Y"));
  ASSERT_EQ(run.exit_status, 0);
  Screen file = read_screen(dir / "OLD.Scn");
  ASSERT_TRUE(file.valid());
  EXPECT_EQ(file.text(5, 6, 5), "hi");
}

TEST(ScreenFiles, EmptyNames) {
  struct Case {
    const char* keys;
    const char* prompt;  // what stays at column 40 of row 1
  };
  // Saving and the text load give up at once and leave their prompt; the
  // binary load looks for ".Scn", does not find it and puts the labels back.
  const Case cases[] = {
      {"<Alt-F1><Enter>", "Save File:"},
      {"<Alt-T><Enter>", "Save File as ASCII:"},
      {"<Alt-L><Enter>", "Load ASCII File:"},
      {"<Ctrl-B>0<Enter>Y<Alt-F2><Enter>", ""},
  };
  for (const Case& c : cases) {
    PC_CASE(c.keys);
    TempDir dir;
    RunResult run = run_tessella(dir.path(), script(std::string(c.keys) + "<Snap:after.bin>"));
    EXPECT_EQ(run.exit_status, 0);
    Screen s = read_screen(dir / "after.bin");
    std::string prompt = c.prompt;
    EXPECT_EQ(s.text(40, 80, 1), prompt + std::string(41 - prompt.size(), ' '));
    EXPECT_EQ(s.text(1, 4, 1), "Col:");
    EXPECT_EQ(s.text(8, 11, 1), "Row:");
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename(), "after.bin");
    }
  }
}

TEST(ScreenFiles, MissingFilesChangeNothing) {
  for (const char* command : {"<Alt-F2>", "<Alt-L>"}) {
    PC_CASE(command);
    TempDir dir;
    RunResult run = run_tessella(
        dir.path(), script("abc<Snap:before.bin>" + std::string(command) + "nothere<Enter><Snap:after.bin>"));
    EXPECT_EQ(run.exit_status, 0);
    Screen before = read_screen(dir / "before.bin");
    Screen after = read_screen(dir / "after.bin");
    EXPECT_EQ(after.bytes, before.bytes);
  }
}

// The file errors: each is reported on row 25 and waits for Esc; afterwards the
// design is as it was and the designer goes on.
struct FailingSave {
  const char* what;
  std::string keys;
  std::string message;
};

void expect_reported_and_kept(const TempDir& dir, const std::string& keys, const std::string& message) {
  RunResult run = run_tessella(dir.path(), script("design<Snap:before.bin>" + keys +
                                                  "<Snap:report.bin><Esc><Snap:after.bin>more"
                                                  "<Snap:goes-on.bin>"));
  EXPECT_EQ(run.exit_status, 0) << keys;
  Screen before = read_screen(dir / "before.bin");
  Screen report = read_screen(dir / "report.bin");
  Screen after = read_screen(dir / "after.bin");
  Screen goes_on = read_screen(dir / "goes-on.bin");
  ASSERT_TRUE(report.valid() && after.valid()) << keys;
  EXPECT_EQ(report.text(1, 6, 25), "ERROR:") << keys;
  EXPECT_EQ(report.text(8, 7 + static_cast<int>(message.size()), 25), message) << keys;
  EXPECT_TRUE(std::equal(after.bytes.begin() + 160, after.bytes.end(), before.bytes.begin() + 160)) << keys;
  EXPECT_EQ(goes_on.text(11, 14, 5), "more") << keys;
}

TEST(ScreenFiles, SaveFailuresAreReportedAndKeepTheDesign) {
  TempDir dir;
  const FailingSave cases[] = {
      {"no such directory", "<Alt-F1>nodir/X<Enter>", "Cannot save nodir/X.Scn: no such directory"},
      {"text, no such directory", "<Alt-T>nodir/X<Enter>", "Cannot save nodir/X.ASC: no such directory"},
  };
  for (const FailingSave& c : cases) {
    PC_CASE(c.what, c.keys);
    expect_reported_and_kept(dir, c.keys, c.message);
  }
  EXPECT_FALSE(fs::exists(dir / "nodir"));
}

// A full disk and a read-only one, each holding an earlier save that must
// survive the failed one.
TEST(ScreenFiles, FullAndReadOnlyDisksKeepTheEarlierFile) {
  TempDir dir;
  SmallDisk full(dir / "full");
  SmallDisk locked(dir / "ro");
  if (!full.mounted() || !locked.mounted()) GTEST_SKIP() << "no right to mount a small disk";
  const std::vector<uint8_t> old(4000, 'o');
  const std::string old_text = "old\r\n";
  for (const char* d : {"full", "ro"}) {
    write_bytes(dir / d / "KEEP.Scn", old);
    std::ofstream(dir / d / "KEEP.ASC", std::ios::binary) << old_text;
  }
  full.fill();
  locked.make_read_only();

  const FailingSave cases[] = {
      {"full disk", "<Alt-F1>full/KEEP<Enter>Y", "Cannot save full/KEEP.Scn: disk full"},
      {"text, full disk", "<Alt-T>full/KEEP<Enter>Y", "Cannot save full/KEEP.ASC: disk full"},
      {"read-only disk", "<Alt-F1>ro/KEEP<Enter>Y", "Cannot save ro/KEEP.Scn: cannot write there"},
      {"text, read-only disk", "<Alt-T>ro/KEEP<Enter>Y", "Cannot save ro/KEEP.ASC: cannot write there"},
  };
  for (const FailingSave& c : cases) {
    PC_CASE(c.what, c.keys);
    expect_reported_and_kept(dir, c.keys, c.message);
  }
  for (const char* d : {"full", "ro"}) {
    EXPECT_EQ(read_bytes(dir / d / "KEEP.Scn"), old) << d;
    std::vector<uint8_t> text = read_bytes(dir / d / "KEEP.ASC");
    EXPECT_EQ(std::string(text.begin(), text.end()), old_text) << d;
  }
}

// The designer started in a directory that has since been removed: that stays
// its directory, so every save there is reported and nothing lands in the
// drive's root (C: is mapped to a scratch folder that would show it).
TEST(ScreenFiles, ARemovedWorkingDirectoryIsNoSuchDirectory) {
  const FailingSave cases[] = {
      {"screen file", "<Alt-F1>X<Enter>", "Cannot save X.Scn: no such directory"},
      {"text file", "<Alt-T>X<Enter>", "Cannot save X.ASC: no such directory"},
  };
  for (const FailingSave& c : cases) {
    PC_CASE(c.what, c.keys);
    TempDir drive;
    TempDir snaps;
    drive.mkdir("gone");
    pc::testing::RunOptions options;
    options.working_dir = (drive / "gone").string();
    options.remove_working_dir = true;
    options.env = {{"PC_FRONTEND", "headless"},
                   {"PC_DRIVE_C", drive.path()},
                   {"PC_KEYS", script("design" + c.keys + "<Snap:" + snaps.file("report.bin") + "><Esc>")}};
    pc::testing::RunResult run = pc::testing::run_binary(pc::testing::program_path("tessella"), options);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    Screen report = read_screen(snaps / "report.bin");
    ASSERT_TRUE(report.valid());
    EXPECT_EQ(report.text(8, 7 + static_cast<int>(c.message.size()), 25), c.message);
    EXPECT_TRUE(fs::is_empty(drive.path())) << "written into the drive's root";
  }
}

TEST(ScreenFiles, LoadingAFileOfTheWrongSizeIsReported) {
  for (size_t size : {size_t{0}, size_t{100}, size_t{3999}, size_t{4001}}) {
    PC_CASE(size);
    TempDir dir;
    write_bytes(dir / "ODD.Scn", std::vector<uint8_t>(size, 'x'));
    expect_reported_and_kept(dir, "<Alt-F2>ODD<Enter>", "Cannot load ODD.Scn: not 4000 bytes");
    // Nothing was read, so no field file was made for it.
    EXPECT_FALSE(fs::exists(dir / "ODD.Fld"));
  }
}

// The text save into a folder whose name has a dot makes its scratch file in
// that folder, beside the file it becomes, not in the working directory. The
// folders' watches see every file made in them.
TEST(ScreenFiles, ASaveMakesItsScratchFileBesideItsTarget) {
  TempDir dir;
  dir.mkdir("SUB.D");
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  const int top = inotify_add_watch(watch, dir.path().c_str(), IN_CREATE);
  const int sub = inotify_add_watch(watch, (dir / "SUB.D").c_str(), IN_CREATE);
  ASSERT_TRUE(top >= 0 && sub >= 0);
  RunResult run = run_tessella(dir.path(), script("design<Alt-T>SUB.D\\KEEP<Enter>"));
  EXPECT_EQ(run.exit_status, 0);
  std::vector<std::string> made_top, made_sub;
  alignas(inotify_event) char events[8192];
  for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(events + at);
      if (e->len > 0) (e->wd == sub ? made_sub : made_top).emplace_back(e->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  close(watch);
  auto scratch = [](const std::vector<std::string>& names) {
    return std::count_if(names.begin(), names.end(),
                         [](const std::string& name) { return name.starts_with("KEEP.ASC.saving-"); });
  };
  EXPECT_EQ(scratch(made_sub), 1);
  EXPECT_EQ(scratch(made_top), 0);
  EXPECT_FALSE(read_bytes(dir / "SUB.D" / "KEEP.ASC").empty());
}

}  // namespace
}  // namespace designer_test
