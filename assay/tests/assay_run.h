#pragma once
#include <memory>
#include <string>
#include <vector>

#include "assay/assay_state.h"
#include "platform/frontend/headless.h"
#include "platform/pc.h"
#include "platform/testing/run_program_for_test.h"

namespace assay::testing {

// A whole assayfit in the test's own process, in a fresh current directory, keys
// from a script. The standard input and output are those of a session that
// redirects nothing: lines come from the keyboard, and what goes through the
// standard output reaches the screen through the BIOS (and `out`). The test sets
// up `state` before run() and looks at it, the screen and the bells after.
class AssayRun {
 public:
  explicit AssayRun(const std::string& keys, const std::string& printer = {});
  ~AssayRun();
  AssayRun(const AssayRun&) = delete;
  AssayRun& operator=(const AssayRun&) = delete;

  // Runs until the program ends or waits for a key the script does not have
  // (status 124). Returns the exit status.
  int run();

  // Row y (1-based) without its trailing blanks, and rows from..to.
  std::string row(int y) const;
  std::vector<std::string> rows(int from, int to) const;
  uint8_t attr(int x, int y) const;
  // Where the screen's text `text` first stands, as row * 100 + column; 0 if nowhere.
  int find(const std::string& text) const;
  // How often the bell sounded.
  size_t bells() const;
  // Rows from..to of a <Snap:name.txt> the script took, as row() gives them.
  std::vector<std::string> snap_rows(const std::string& name, int from, int to) const;
  // A file in the run's current directory, "" when it is missing.
  std::string file(const std::string& name) const { return dir.read(name); }

  pc::testing::TempCurrentDir dir;
  AssayState state;
  std::string out;  // what went through the standard output

 private:
  pc::Settings settings_;
  std::unique_ptr<pc::Pc> pc_;
  std::unique_ptr<pc::HeadlessFrontEnd> frontend_;
};

// The worked example of the fits, (1, 3), (2, 5), (3, 7), (4, 9).
void SetLinePoints(AssayState& s);

// Keys that leave the title screen.
inline constexpr const char* kStart = "<Enter>";

}  // namespace assay::testing
