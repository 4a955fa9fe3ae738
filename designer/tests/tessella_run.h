#pragma once
// The real tessella run headless, for the designer's tests.
#include <filesystem>
#include <string_view>

#include "platform/testing/headless_run.h"
#include "platform/testing/screen_cells.h"
#include "platform/testing/small_disk.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

namespace designer_test {

using Screen = pc::testing::ScreenCells;
using pc::testing::read_bytes;
using pc::testing::read_screen;
using pc::testing::SmallDisk;
using pc::testing::TempDir;
using pc::testing::write_bytes;

struct RunResult {
  int exit_status = -1;  // the process's exit code, or 128 + signal
  Screen final_screen;   // PC_SCREEN_OUT at the end of the run
};

// Runs the real tessella headless in `dir` with the key script `keys`.
// `<Snap:name>` items in the script are written relative to `dir`.
RunResult run_tessella(const std::filesystem::path& dir, std::string_view keys);

// Leaves the title screen; every designer script begins with it.
inline constexpr std::string_view kStart = "<Esc>";
// Ends a run normally.
inline constexpr std::string_view kQuit = "<Alt-F10>";

}  // namespace designer_test
