/*
 * Builds Pascal programs and units by running fpc as a separate process, and runs the finished
 * programs headless. The compiler, unit and library locations are macros fixed when the tests are
 * built, and an empty compiler path means there is nothing to run, so why_no_pascal has to be
 * asked before compiling. Both compile functions share one fpc command line and hand back its
 * standard output followed by its standard error.
 */
#include "platform/testing/pascal_programs.h"

#include <filesystem>

namespace pc::testing {

namespace fs = std::filesystem;

std::string why_no_pascal() {
  std::string fpc = PC_FPC;
  if (fpc.empty()) return "fpc was not found when the build was configured (install the Debian package fpc)";
  if (!fs::exists(fs::path(PC_TESSELLA_UNITS_DIR) / "Tessella.ppu")) return "the Tessella unit was not built";
  return {};
}

namespace {

RunResult run_fpc(const std::string& dir, const std::string& source) {
  RunOptions options;
  options.working_dir = dir;
  const std::string units = PC_TESSELLA_UNITS_DIR;
  const std::string lib = PC_TESSELLA_LIB_DIR;
  // -Fu and -Fl add the unit and library search folders. -k passes its text to the linker, and the
  // rpath lets the finished program find the shared library at run time without LD_LIBRARY_PATH.
  options.args = {"-Fu" + units, "-Fl" + lib, "-k-rpath=" + lib, source};
  return run_binary(PC_FPC, options);
}

}  // namespace

std::string compile_pascal(const std::string& dir, const std::string& source, std::string& log) {
  RunResult r = run_fpc(dir, source);
  log = r.out + r.err;
  // The program is expected under the source's name without its extension: demo.pas in /tmp/a
  // gives /tmp/a/demo. Success needs both a zero status and that file.
  fs::path exe = fs::path(dir) / fs::path(source).stem();
  if (r.exit_status != 0 || !fs::exists(exe)) return {};
  return exe.string();
}

bool compile_pascal_unit(const std::string& dir, const std::string& source, std::string& log) {
  RunResult r = run_fpc(dir, source);
  log = r.out + r.err;
  // A unit yields no executable to look for, so the exit status alone decides.
  return r.exit_status == 0;
}

std::string copy_source_file(const std::string& source_folder, const std::string& dir,
                             const std::string& name) {
  // An existing copy is replaced, and a failed copy throws filesystem_error.
  fs::copy_file(fs::path(PC_SOURCE_DIR) / source_folder / name, fs::path(dir) / name,
                fs::copy_options::overwrite_existing);
  return name;
}

std::map<std::string, std::string> pascal_program_environment() {
  std::string runtime = PC_SANITIZER_RUNTIME;
  if (runtime.empty()) return {};
  // Leaks are not checked: the program ends through Free Pascal's own exit, after
  // the library has shut down, and what is still mapped then is not a leak.
  return {{"LD_PRELOAD", runtime}, {"ASAN_OPTIONS", "detect_leaks=0"}};
}

std::string pascal_program_environment_words() {
  std::string words;
  // Each pair ends with a space, so a command can be appended directly.
  for (const auto& [name, value] : pascal_program_environment()) words += name + "=" + value + " ";
  return words;
}

HeadlessRun run_pascal_headless(const std::string& program, const std::string& dir, const std::string& keys,
                                const std::vector<std::string>& args) {
  return run_headless(program, dir, keys, args, pascal_program_environment());
}

}  // namespace pc::testing
