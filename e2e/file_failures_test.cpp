// Every program that saves a file, against every kind of target: a file not
// there yet, an old one, a read-only one, a full disk, a folder, a link someone
// else planted, the user's own link, files under the scratch names of old, a
// device, a FIFO. Each row checks what became of the target, the message, that
// the program went on to its own end, and that no scratch file was left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/fifo_reader.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_devices.h"
#include "platform/testing/test_files.h"

namespace {

namespace fs = std::filesystem;
using pc::testing::FifoReader;
using pc::testing::read_file;
using pc::testing::TempDir;

// How a program words a failure: the designer's reasons, the generator's DOS
// words, assayfit's in capitals, the front-end's host words.
enum class Words { designer, generator, assay, dump };

// One program saving one file.
struct Saver {
  const char* what;
  const char* program;
  const char* target;  // in the run's folder
  Words words;
  // What the save needs besides its target.
  std::function<void(const TempDir&)> prepare;
  std::string keys;    // up to the save
  std::string answer;  // to "replace the old file?", when the program asks; "" when it never does
  std::string after;   // once the save is done: dismiss a report (when there is one), then end
  std::string dismiss;
  // The file-size limit of the full disk: below the target's size, above the
  // messages the run must still write.
  unsigned long long full_limit;
  // The new file as the save writes it.
  std::function<bool(const std::string&)> looks_new;
};

const std::string kGenerate = "<Alt-G>K<Enter>AddItem<Enter>ChangeItem<Enter>ShowItem<Enter>O<F10>";

// `name` as the user's link to a null device (see test_device).
void link_to_null(const TempDir& dir, const char* name) {
  fs::create_symlink(pc::testing::test_device(dir.path(), pc::testing::TestDevice::null), dir / name);
}

const Saver kSavers[] = {
    {"screen file", "tessella", "K.Scn", Words::designer, [](const TempDir&) {}, "<Esc>x<Alt-F1>K<Enter>",
     "Y", "more<Alt-F10>", "<Esc>", 1, [](const std::string& s) { return s.size() == 4000; }},
    {"field file", "tessella", "K.Fld", Words::generator, [](const TempDir& d) { link_to_null(d, "K.Scn"); },
     "<Esc>x<Alt-F1>K<Enter>Y", "", "more<Alt-F10>", "<Esc>", 1,
     [](const std::string& s) { return s.size() == 26700; }},
    {"text screen", "tessella", "K.ASC", Words::designer, [](const TempDir&) {}, "<Esc>x<Alt-T>K<Enter>", "Y",
     "more<Alt-F10>", "<Esc>", 1,
     [](const std::string& s) {
       size_t lines = 0;
       for (size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 2)) ++lines;
       return lines == 25 && s.find("    x\r\n") != std::string::npos;
     }},
    {"generated unit", "tessella", "K.Pas", Words::generator,
     [](const TempDir& d) {
       d.mkdir("scr");
       link_to_null(d, "scr/K.Scn");
       fs::create_symlink(fs::read_symlink(d / "scr/K.Scn"), d / "scr/K.Fld");
     },
     "<Esc>x<Alt-F1>scr/K<Enter>Y" + kGenerate, "Y", "more<Alt-F10>", "<Esc>", 1,
     [](const std::string& s) { return s.starts_with("Unit K;"); }},
    {"curve", "assayfit", "ASSAY.TXT", Words::assay, [](const TempDir&) {},
     "<Enter>7<Enter>1<Enter>a<Enter>5<Enter>", "", "12<Enter>", "<Enter>", 1,
     [](const std::string& s) { return s.starts_with("1\r\n"); }},
    {"screen dump", "squaredemo", "K.txt", Words::dump, [](const TempDir&) {}, "x", "", "", "", 512,
     [](const std::string& s) { return s.size() >= 25 * 81 && s.back() == '\n'; }},
    {"picture dump", "squaredemo", "K.png", Words::dump, [](const TempDir&) {}, "x", "", "", "", 512,
     [](const std::string& s) { return s.starts_with("\x89PNG"); }},
};

// What each program says for a row, "" when the save works.
struct Said {
  const char* designer;
  const char* generator;
  const char* assay;
  const char* dump;
  const char* by(Words w) const {
    switch (w) {
      case Words::designer: return designer;
      case Words::generator: return generator;
      case Words::assay: return assay;
      default: return dump;
    }
  }
};
constexpr Said kWorks{"", "", "", ""};
constexpr Said kDenied{"cannot write there", "Access denied", "ACCESS DENIED", "Permission denied"};

enum class Needs { nothing, root, full_disk };

struct Target {
  const char* what;
  Needs needs;
  bool read_as_fifo;  // the test reads the target, a FIFO, while the program writes it
  // Makes the target (named `t` in `d`); true when the program will find a
  // file there to ask about.
  std::function<bool(const TempDir& d, const std::string& t)> make;
  Said said;
  // What stands in the folder afterwards; `fifo` holds what reached the FIFO.
  std::function<void(const TempDir& d, const std::string& t, const Saver& s, const std::string& fifo)> after;
};

void expect_old(const TempDir& d, const std::string& t) { EXPECT_EQ(d.read(t), "old"); }
void expect_new(const TempDir& d, const std::string& t, const Saver& s) {
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d / t)));
  EXPECT_TRUE(s.looks_new(d.read(t))) << d.read(t).substr(0, 80);
}

const Target kTargets[] = {
    {"no file yet", Needs::nothing, false, [](const TempDir&, const std::string&) { return false; }, kWorks,
     [](const TempDir& d, const std::string& t, const Saver& s, const std::string&) { expect_new(d, t, s); }},
    {"an old file", Needs::nothing, false,
     [](const TempDir& d, const std::string& t) {
       d.write(t, "old");
       return true;
     },
     kWorks,
     [](const TempDir& d, const std::string& t, const Saver& s, const std::string&) { expect_new(d, t, s); }},
    {"a read-only file", Needs::nothing, false,
     [](const TempDir& d, const std::string& t) {
       d.write(t, "old");
       chmod(d.file(t).c_str(), 0444);
       return true;
     },
     kDenied,
     [](const TempDir& d, const std::string& t, const Saver&, const std::string&) { expect_old(d, t); }},
    {"a disk that takes no more",
     Needs::full_disk,
     false,
     [](const TempDir& d, const std::string& t) {
       d.write(t, "old");
       return true;
     },
     {"disk full", "Disk write error", "DISK WRITE ERROR", "File too large"},
     [](const TempDir& d, const std::string& t, const Saver&, const std::string&) { expect_old(d, t); }},
    {"a folder",
     Needs::nothing,
     false,
     [](const TempDir& d, const std::string& t) {
       d.mkdir(t);
       return false;
     },
     {"cannot write there", "Access denied", "ACCESS DENIED", "Is a directory"},
     [](const TempDir& d, const std::string& t, const Saver&, const std::string&) {
       EXPECT_TRUE(fs::is_directory(d / t));
     }},
    {"a link someone else planted", Needs::root, false,
     [](const TempDir& d, const std::string& t) {
       d.write("victim", "old");
       fs::create_symlink(d / "victim", d / t);
       EXPECT_EQ(lchown(d.file(t).c_str(), 12345, 12345), 0);
       return true;
     },
     kDenied,
     [](const TempDir& d, const std::string& t, const Saver&, const std::string&) {
       EXPECT_EQ(d.read("victim"), "old");
       EXPECT_TRUE(fs::is_symlink(d / t));
     }},
    {"the user's own link", Needs::nothing, false,
     [](const TempDir& d, const std::string& t) {
       d.write("real", "old");
       fs::create_symlink("real", d / t);
       return true;
     },
     kWorks,
     [](const TempDir& d, const std::string& t, const Saver& s, const std::string&) {
       EXPECT_TRUE(fs::is_symlink(d / t));
       expect_new(d, "real", s);
     }},
    {"files under the scratch names of old", Needs::nothing, false,
     [](const TempDir& d, const std::string& t) {
       for (const char* name : {"K.$$$", "K.$Fl", "K.$Pa", "K.$AS", "ASSAY.$$$"}) d.write(name, "mine");
       d.write(t + ".saving-1-abcdef", "mine");
       d.write(t, "old");
       return true;
     },
     kWorks,
     [](const TempDir& d, const std::string& t, const Saver& s, const std::string&) {
       expect_new(d, t, s);
       for (const std::string name : {"K.$$$", "K.$Fl", "K.$Pa", "K.$AS", "ASSAY.$$$"})
         EXPECT_EQ(d.read(name), "mine");
       EXPECT_EQ(d.read(t + ".saving-1-abcdef"), "mine");
     }},
    {"a device that takes the bytes", Needs::nothing, false,
     [](const TempDir& d, const std::string& t) {
       fs::create_symlink(pc::testing::test_device(d.path(), pc::testing::TestDevice::null), d / t);
       return true;
     },
     kWorks,
     [](const TempDir& d, const std::string& t, const Saver&, const std::string&) {
       EXPECT_TRUE(fs::is_symlink(d / t));
       EXPECT_TRUE(fs::is_character_file(d / t));
     }},
    {"a full device",
     Needs::nothing,
     false,
     [](const TempDir& d, const std::string& t) {
       fs::create_symlink(pc::testing::test_device(d.path(), pc::testing::TestDevice::full), d / t);
       return true;
     },
     {"disk full", "Disk write error", "DISK WRITE ERROR", "No space left on device"},
     [](const TempDir& d, const std::string& t, const Saver&, const std::string&) {
       EXPECT_TRUE(fs::is_symlink(d / t));
       EXPECT_TRUE(fs::is_character_file(d / t));
     }},
    {"a FIFO that is read", Needs::nothing, true, [](const TempDir&, const std::string&) { return true; },
     kWorks,
     [](const TempDir& d, const std::string& t, const Saver& s, const std::string& fifo) {
       EXPECT_TRUE(fs::is_fifo(d / t));
       EXPECT_TRUE(s.looks_new(fifo)) << fifo.size() << " bytes through the FIFO";
     }},
    {"a FIFO nobody reads",
     Needs::nothing,
     false,
     [](const TempDir& d, const std::string& t) {
       EXPECT_EQ(mkfifo(d.file(t).c_str(), 0600), 0);
       return true;
     },
     {"device write fault", "Device write fault", "DEVICE WRITE FAULT", "No such device or address"},
     [](const TempDir& d, const std::string& t, const Saver&, const std::string&) {
       EXPECT_TRUE(fs::is_fifo(d / t));
     }},
};

// The names under `dir` that carry the scratch mark, leaving out the user's own.
std::vector<std::string> scratch_left(const TempDir& dir, const std::string& target) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.find(".saving-") != std::string::npos && name != target + ".saving-1-abcdef")
      found.push_back(name);
  }
  return found;
}

// The message the run left: on row 25 (the designer), anywhere on the screen
// (assayfit), on standard error (the front-end's dumps).
void expect_said(const Saver& saver, const Said& said, const TempDir& dir, const std::string& snap,
                 const pc::testing::RunResult& run) {
  const std::string words = said.by(saver.words);
  const std::vector<std::string> rows = pc::testing::screen_text_rows(snap);
  switch (saver.words) {
    case Words::designer:
    case Words::generator: {
      const std::string verb = saver.words == Words::designer ? "Cannot save " : "Cannot write ";
      // The report covers the start of the help line: "ERROR:" in columns 1-6,
      // the message from column 8.
      const std::string message = verb + saver.target + ": " + words;
      if (words.empty()) {
        EXPECT_FALSE(rows[24].starts_with("ERROR:")) << rows[24];
      } else {
        const std::string row = rows[24] + std::string(80, ' ');
        EXPECT_EQ(row.substr(0, 6), "ERROR:");
        EXPECT_EQ(row.substr(7, message.size()), message);
      }
      break;
    }
    case Words::assay:
      if (words.empty())
        EXPECT_EQ(snap.find("NOT SAVED"), std::string::npos) << snap;
      else
        EXPECT_NE(snap.find("ASSAY.TXT NOT SAVED: " + words + " "), std::string::npos) << snap;
      break;
    case Words::dump:
      if (words.empty())
        EXPECT_EQ(run.err, "");
      else
        EXPECT_EQ(run.err, std::string(saver.program) + ": PC_SCREEN_OUT: cannot write " +
                               dir.file(saver.target) + ": " + words + "\n");
      break;
  }
}

TEST(FileFailures, EverySaveAgainstEveryKindOfTarget) {
  for (const Saver& saver : kSavers) {
    for (const Target& target : kTargets) {
      PC_CASE(saver.what, target.what);
      if (target.needs == Needs::root && geteuid() != 0) continue;  // planting a link of another's takes root
      TempDir dir, snaps;
      saver.prepare(dir);
      std::optional<FifoReader> fifo;
      if (target.read_as_fifo) fifo.emplace(dir.file(saver.target));
      const bool asks = target.make(dir, saver.target);
      const bool fails = *target.said.by(saver.words) != '\0';
      // The screen after the save goes through a FIFO, which no file-size limit binds.
      FifoReader snap(snaps.file("snap.txt"));
      pc::testing::RunOptions options;
      options.working_dir = dir.path();
      if (target.needs == Needs::full_disk) options.file_size_limit = saver.full_limit;
      std::string keys = saver.keys;
      if (asks) keys += saver.answer;
      if (saver.words == Words::dump) {
        options.env["PC_SCREEN_OUT"] = dir.file(saver.target);
      } else {
        keys += "<Snap:" + snap.path() + ">";
        if (fails) keys += saver.dismiss;
      }
      keys += saver.after;
      options.env["PC_FRONTEND"] = "headless";
      options.env["PC_KEYS"] = keys;
      pc::testing::RunResult run = pc::testing::run_binary(pc::testing::program_path(saver.program), options);
      EXPECT_EQ(run.exit_status, 0) << "the program did not go on to its end: " << run.err;
      expect_said(saver, target.said, dir, snap.take(), run);
      target.after(dir, saver.target, saver, fifo ? fifo->take() : std::string());
      std::vector<std::string> left = scratch_left(dir, saver.target);
      EXPECT_TRUE(left.empty()) << "scratch file left: " << left.front();
    }
  }
}

}  // namespace
