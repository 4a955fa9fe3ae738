// The Debian package: cpack builds it from this tree, lintian finds no error
// and no warning that is not overridden with its reason, and every program of
// it answers --version and runs headless from its /usr/bin; `man tessella`
// shows its page. Under CI (CI=true, as root) the package is installed with
// dpkg and removed again; elsewhere it is unpacked into a folder, so that a
// shared machine is not changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "packaging/tests/program_runs.h"
#include "platform/suite_facts.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pc::testing::RunOptions;
using pc::testing::RunResult;

RunResult run(const std::string& program, std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  return pc::testing::run_binary(program, options);
}

// dpkg, with the PATH root has (it runs ldconfig and the like from there).
RunResult dpkg(std::vector<std::string> args) {
  args.insert(args.begin(), {"PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", "dpkg"});
  return run("/usr/bin/env", std::move(args));
}

class DebianPackage : public ::testing::Test {
 protected:
  // One package for all the tests of a process.
  static void SetUpTestSuite() {
    dir_ = new pc::testing::TempDir;
    RunResult made = run(PC_CPACK_COMMAND, {"-G", "DEB", "--config", PC_CPACK_CONFIG, "-B", dir_->path()});
    log_ = new std::string(made.out + made.err);
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_->path()))
      if (entry.path().extension() == ".deb") deb_ = new std::string(entry.path().string());
  }
  static void TearDownTestSuite() {
    delete dir_;
    delete log_;
    delete deb_;
  }
  void SetUp() override { ASSERT_NE(deb_, nullptr) << *log_; }

  static pc::testing::TempDir* dir_;
  static std::string* log_;
  static std::string* deb_;
};

pc::testing::TempDir* DebianPackage::dir_ = nullptr;
std::string* DebianPackage::log_ = nullptr;
std::string* DebianPackage::deb_ = nullptr;

TEST_F(DebianPackage, LintianFindsNoErrorAndNoWarningThatIsNotOverridden) {
  if (!fs::exists(PC_LINTIAN_COMMAND))
    GTEST_SKIP() << "lintian is not installed (scripts/install-deps.sh installs it)";
  RunResult lintian = run(PC_LINTIAN_COMMAND, {"--fail-on", "error,warning", *deb_});
  EXPECT_EQ(lintian.exit_status, 0) << lintian.out << lintian.err;
}

TEST_F(DebianPackage, HoldsItsFilesInTheirDebianPlaces) {
  RunResult contents = run("/usr/bin/dpkg-deb", {"--contents", *deb_});
  ASSERT_EQ(contents.exit_status, 0) << contents.err;
  std::vector<std::string> files = {
      "./usr/share/doc/tessella/copyright",
      "./usr/share/doc/tessella/changelog.Debian.gz",
      "./usr/share/man/man7/tessella-pc.7.gz",
      "./usr/share/applications/tessella.desktop",
      "./usr/share/icons/hicolor/64x64/apps/tessella.png",
      std::string("./usr/") + PC_INSTALL_LIBDIR + "/tessella/libpc_codecs.so",
      std::string("./usr/") + PC_INSTALL_LIBDIR + "/tessella/units/Tessella.ppu"};
  for (const pc::ProgramFacts& program : pc::suite_programs()) {
    files.push_back("./usr/bin/" + std::string(program.name));
    files.push_back("./usr/share/man/man1/" + std::string(program.name) + ".1.gz");
  }
  for (const std::string& file : files) {
    PC_CASE(file);
    EXPECT_NE(contents.out.find(" " + file + "\n"), std::string::npos);
  }
  RunResult version = run("/usr/bin/dpkg-deb", {"--field", *deb_, "Version"});
  EXPECT_EQ(version.out, std::string(pc::kSuiteVersion) + "-1\n");
  // Its dependencies come from the libraries its files link.
  RunResult depends = run("/usr/bin/dpkg-deb", {"--field", *deb_, "Depends"});
  for (const char* library : {"libc6", "libpng16-16", "libsdl2-2.0-0"})
    EXPECT_NE(depends.out.find(library), std::string::npos);
}

// Installed with dpkg where CI may change its machine, else unpacked: either
// way the programs run from the package's /usr/bin.
TEST_F(DebianPackage, EveryProgramAnswersAndRunsFromItsBinFolderAndManShowsItsPage) {
  const char* ci = std::getenv("CI");
  const bool install = ci != nullptr && std::string(ci) == "true" && geteuid() == 0;
  fs::path root = "/";
  pc::testing::TempDir unpacked;
  if (install) {
    RunResult status = run("/usr/bin/dpkg-query", {"--show", "--showformat=${Status}", "tessella"});
    if (status.out.find("installed") != std::string::npos &&
        status.out.find("not-installed") == std::string::npos)
      GTEST_SKIP() << "a tessella package is installed already; the test leaves it alone";
    RunResult installed = dpkg({"--install", *deb_});
    ASSERT_EQ(installed.exit_status, 0) << installed.out << installed.err;
  } else {
    std::cout << "not CI as root: the package is unpacked into a folder, not installed\n";
    RunResult extracted = run("/usr/bin/dpkg-deb", {"--extract", *deb_, unpacked.path()});
    ASSERT_EQ(extracted.exit_status, 0) << extracted.err;
    root = unpacked.path();
  }

  pc::testing::TempDir work;
  work.write("HELLO.TXT", "hello\n");
  for (const pc::testing::ProgramRun& c : pc::testing::program_runs()) {
    PC_CASE(c.program);
    const std::string program = (root / "usr/bin" / c.program).string();
    RunResult version = run(program, {"--version"});
    EXPECT_EQ(version.exit_status, 0) << version.err;
    EXPECT_EQ(version.out.rfind(std::string(c.program) + " " + std::string(pc::kSuiteVersion) + " ", 0), 0u)
        << version.out;
    RunOptions options;
    options.args = c.args;
    options.working_dir = work.path();
    options.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", c.keys}};
    options.screen_file = c.screen_file;
    EXPECT_EQ(pc::testing::what_went_wrong(c, pc::testing::run_binary(program, options)), "");
  }

  RunOptions man;
  man.env = {{"MANWIDTH", "80"}};
  man.args = install ? std::vector<std::string>{"tessella"}
                     : std::vector<std::string>{"-l", (root / "usr/share/man/man1/tessella.1.gz").string()};
  RunResult page = pc::testing::run_binary("/usr/bin/man", man);
  EXPECT_EQ(page.exit_status, 0) << page.err;
  EXPECT_NE(page.out.find("tessella - designer for 80x25 text screens"), std::string::npos) << page.out;

  if (install) {
    RunResult removed = dpkg({"--purge", "tessella"});
    EXPECT_EQ(removed.exit_status, 0) << removed.out << removed.err;
  }
}

}  // namespace
