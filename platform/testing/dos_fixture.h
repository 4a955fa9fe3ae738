#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/testing/temp_dir.h"

namespace pc::testing {

// A Dos on a bare machine, with drive D: mapped to a fresh directory.
struct DosFixture {
  DosFixture() {
    settings.drives[3] = dir.path();
    dos = std::make_unique<Dos>(machine, runtime, settings, std::vector<std::string>{}, false);
  }
  // Runs a guarded operation and gives the run-time error it ended with (0: none).
  template <typename F>
  int run_error_of(F&& op) {
    try {
      op();
    } catch (const ProgramEnd& end) {
      return end.exit_code;
    }
    return 0;
  }

  TempDir dir;
  DosConfig settings;
  Machine machine;
  Runtime runtime{machine};
  std::unique_ptr<Dos> dos;
};

}  // namespace pc::testing
