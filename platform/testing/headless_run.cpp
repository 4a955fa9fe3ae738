/*
 * Runs a program once with the headless front end and a key script, then copies the bytes of its
 * screen file into a cell image that tests can query.
 */
#include "platform/testing/headless_run.h"

namespace pc::testing {

HeadlessRun run_headless(const std::string& program, const std::string& dir, const std::string& keys,
                         const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env) {
  RunOptions options;
  options.working_dir = dir;
  options.args = args;
  options.env = env;
  // Insert leaves existing names alone, so a PC_KEYS or PC_FRONTEND given in `env` wins over the
  // values here.
  options.env.insert({{"PC_FRONTEND", "headless"}, {"PC_KEYS", keys}});
  options.screen_file = "final-screen.bin";
  HeadlessRun run;
  run.result = run_binary(program, options);
  run.screen.bytes.assign(run.result.screen.begin(), run.result.screen.end());
  return run;
}

}  // namespace pc::testing
