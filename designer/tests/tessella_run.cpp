/*
 * Runs the real program headless in the given directory and keeps only its exit status and final
 * screen.
 */
#include "designer/tests/tessella_run.h"

namespace designer_test {

RunResult run_tessella(const std::filesystem::path& dir, std::string_view keys) {
  pc::testing::HeadlessRun run =
      pc::testing::run_headless(pc::testing::program_path("tessella"), dir.string(), std::string(keys));
  return {run.result.exit_status, run.screen};
}

}  // namespace designer_test
