/*
 * Builds Pascal programs with fpc and runs them without a display, using paths fixed when the
 * build was configured. A test first asks why_no_pascal, copies a program into its directory,
 * compiles it there and passes the executable to run_headless. That hands over the keys through
 * the environment and collects the final screen from a file.
 */
#include "screenlib/pascal/tests/pascal_programs.h"

#include <filesystem>

namespace pascal_test {

namespace fs = std::filesystem;

std::string why_no_pascal() {
  std::string fpc = PC_FPC;
  if (fpc.empty()) return "fpc was not found when the build was configured (install the Debian package fpc)";
  if (!fs::exists(fs::path(PC_TESSELLA_UNITS_DIR) / "Tessella.ppu")) return "the Tessella unit was not built";
  return {};
}

namespace {

pc::testing::RunResult run_fpc(const std::string& dir, const std::string& source) {
  pc::testing::RunOptions options;
  options.working_dir = dir;
  const std::string units = PC_TESSELLA_UNITS_DIR;
  const std::string lib = PC_TESSELLA_LIB_DIR;
  // -Fu and -Fl name the search directories for units and libraries; -k passes the rpath to the
  // linker, so the program finds the shared library when it runs.
  options.args = {"-Fu" + units, "-Fl" + lib, "-k-rpath=" + lib, source};
  return pc::testing::run_binary(PC_FPC, options);
}

}  // namespace

std::string compile(const std::string& dir, const std::string& source, std::string& log) {
  pc::testing::RunResult r = run_fpc(dir, source);
  // Filled on success as well, so warnings are kept.
  log = r.out + r.err;
  // fpc names the program after its source: stock_main.pas gives stock_main.
  fs::path exe = fs::path(dir) / fs::path(source).stem();
  if (r.exit_status != 0 || !fs::exists(exe)) return {};
  return exe.string();
}

bool compile_unit(const std::string& dir, const std::string& source, std::string& log) {
  pc::testing::RunResult r = run_fpc(dir, source);
  log = r.out + r.err;
  // A unit produces no executable, so the exit status alone decides.
  return r.exit_status == 0;
}

std::string copy_program(const std::string& dir, const std::string& name) {
  fs::copy_file(fs::path(PC_SOURCE_DIR) / "screenlib/pascal/tests/programs" / name, fs::path(dir) / name,
                fs::copy_options::overwrite_existing);
  // The bare name is enough for compile, because fpc runs with this directory as its working
  // directory.
  return name;
}

std::string HeadlessRun::text(int x1, int x2, int y) const {
  std::string s;
  for (int x = x1; x <= x2; ++x) s += static_cast<char>(ch(x, y));
  return s;
}

std::map<std::string, std::string> program_environment() {
  std::string runtime = PC_SANITIZER_RUNTIME;
  if (runtime.empty()) return {};
  // Leaks are not checked: the program ends through Free Pascal's own exit, after
  // the library has shut down, and what is still mapped then is not a leak.
  return {{"LD_PRELOAD", runtime}, {"ASAN_OPTIONS", "detect_leaks=0"}};
}

std::string program_environment_words() {
  std::string words;
  // Every word ends in a space, so a command can follow directly. Values are not quoted and must
  // hold nothing the shell would split or expand.
  for (const auto& [name, value] : program_environment()) words += name + "=" + value + " ";
  return words;
}

HeadlessRun run_headless(const std::string& program, const std::string& dir, const std::string& keys,
                         const std::vector<std::string>& args) {
  HeadlessRun run;
  pc::testing::RunOptions options;
  options.working_dir = dir;
  options.args = args;
  const std::string screen_file = (fs::path(dir) / "screen.bin").string();
  // Removes the screen of an earlier run in the same directory, which would otherwise pass for
  // this one's if the program wrote none.
  fs::remove(screen_file);
  options.env = program_environment();
  // insert keeps entries that already exist; these three names do not occur in
  // program_environment, so all of them take effect.
  options.env.insert({{"PC_FRONTEND", "headless"}, {"PC_KEYS", keys}, {"PC_SCREEN_OUT", screen_file}});
  run.result = pc::testing::run_binary(program, options);
  std::string bytes = pc::testing::read_file(screen_file);
  run.screen.assign(bytes.begin(), bytes.end());
  return run;
}

}  // namespace pascal_test
