// The installed tree stands on its own: installed into one prefix and moved to
// another, every program runs from there with the build tree out of sight, a
// Pascal program builds on the installed units as the README says, and no
// installed file names the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packaging/tests/program_runs.h"
#include "platform/suite_facts.h"
#include "platform/testing/pascal_programs.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

namespace {

namespace fs = std::filesystem;
using pc::testing::RunOptions;
using pc::testing::RunResult;

constexpr const char* kBuildTree = PC_BUILD_TREE;

RunOptions with_args(std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  return options;
}

class InstalledTree : public ::testing::Test {
 protected:
  // One install for all the tests: into a first prefix, then moved.
  static void SetUpTestSuite() {
    dir_ = new pc::testing::TempDir;
    const fs::path first = fs::path(dir_->path()) / "first";
    RunOptions options;
    options.args = {"--install", kBuildTree, "--prefix", first.string()};
    RunResult install = pc::testing::run_binary(PC_CMAKE_COMMAND, options);
    install_log_ = new std::string(install.out + install.err);
    if (install.exit_status != 0) return;
    fs::copy(first, prefix(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::remove_all(first);
  }
  static void TearDownTestSuite() {
    delete dir_;
    delete install_log_;
  }
  void SetUp() override { ASSERT_TRUE(fs::exists(prefix() / "bin")) << *install_log_; }

  static fs::path prefix() { return fs::path(dir_->path()) / "moved"; }

  // A run with the build tree out of sight: an empty file system mounted over
  // it in a mount namespace of the run's own.
  static RunResult run_without_build_tree(const std::string& program, RunOptions options) {
    std::vector<std::string> args = {"--mount", "--map-root-user",
                                     "--",      "/bin/sh",
                                     "-c",      "mount -t tmpfs tmpfs \"$1\" && shift && exec \"$@\"",
                                     "sh",      kBuildTree,
                                     program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    options.args = args;
    return pc::testing::run_binary("/usr/bin/unshare", options);
  }
  // Empty when that works here, else why not.
  static std::string why_the_build_tree_cannot_be_hidden() {
    RunResult probe = run_without_build_tree("/bin/sh", with_args({"-c", "ls -A \"$0\"", kBuildTree}));
    if (probe.exit_status != 0) return "cannot hide the build tree in a mount namespace: " + probe.err;
    if (!probe.out.empty()) return "the build tree still shows in a mount namespace";
    return {};
  }

  static pc::testing::TempDir* dir_;
  static std::string* install_log_;
};

pc::testing::TempDir* InstalledTree::dir_ = nullptr;
std::string* InstalledTree::install_log_ = nullptr;

TEST_F(InstalledTree, EveryProgramRunsFromAMovedPrefixWithTheBuildTreeOutOfSight) {
  if (std::string why = why_the_build_tree_cannot_be_hidden(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(pc::testing::program_runs().size(), pc::suite_programs().size());
  pc::testing::TempDir work;
  work.write("HELLO.TXT", "hello\n");
  for (const pc::testing::ProgramRun& c : pc::testing::program_runs()) {
    PC_CASE(c.program);
    RunOptions options;
    options.args = c.args;
    options.working_dir = work.path();
    options.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", c.keys}};
    options.screen_file = c.screen_file;
    RunResult run = run_without_build_tree((prefix() / "bin" / c.program).string(), options);
    EXPECT_EQ(pc::testing::what_went_wrong(c, run), "");
  }
}

TEST_F(InstalledTree, APascalProgramBuildsOnTheInstalledUnitsAndRunsWithTheBuildTreeOutOfSight) {
  PC_SKIP_WITHOUT_PASCAL();
  if (std::string why = why_the_build_tree_cannot_be_hidden(); !why.empty()) GTEST_SKIP() << why;
  pc::testing::TempDir work;
  work.write("hello.pas",
             "program hello;\nuses Crt, Tessella;\nbegin\n  WriteLn('installed units');\nend.\n");
  // The README's command line, on the installed tree.
  const std::string units = (prefix() / PC_INSTALL_LIBDIR / "tessella" / "units").string();
  const std::string lib = (prefix() / PC_INSTALL_LIBDIR).string();
  RunOptions compile;
  compile.working_dir = work.path();
  compile.args = {"-Fu" + units, "-Fl" + lib, "-k-rpath=" + lib, "hello.pas"};
  RunResult built = pc::testing::run_binary(PC_FPC_COMMAND, compile);
  ASSERT_EQ(built.exit_status, 0) << built.out << built.err;

  RunOptions options;
  options.working_dir = work.path();
  options.env = pc::testing::pascal_program_environment();
  options.env["PC_FRONTEND"] = "headless";
  options.screen_file = "screen.png";
  RunResult run = run_without_build_tree(work.file("hello"), options);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.screen.rfind("\x89PNG", 0), 0u) << run.err;
}

TEST_F(InstalledTree, NoInstalledFileNamesTheBuildTreeNorCarriesALibrarySearchPath) {
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string path = entry.path().string();
    PC_CASE(path);
    const std::string bytes = pc::testing::read_file(path);
    // The sanitizers keep the name of each source they instrument for their
    // reports, generated ones (in the build tree) too; such a build is for the
    // tests, never to install.
    if (!PC_SANITIZED) {
      EXPECT_EQ(bytes.find(kBuildTree), std::string::npos);
    }
    if (bytes.rfind("\x7f"
                    "ELF",
                    0) == 0) {
      RunResult dynamic = pc::testing::run_binary("/usr/bin/readelf", with_args({"-d", path}));
      EXPECT_EQ(dynamic.exit_status, 0) << dynamic.err;
      EXPECT_EQ(dynamic.out.find("RPATH"), std::string::npos) << dynamic.out;
      EXPECT_EQ(dynamic.out.find("RUNPATH"), std::string::npos) << dynamic.out;
    }
  }
  EXPECT_GT(files, 10);
}

}  // namespace
