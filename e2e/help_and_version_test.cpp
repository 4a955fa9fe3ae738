// Every program of the suite answers --help and --version before its own body
// starts (no terminal, no screen, no key script needed), and only a first
// argument of exactly that spelling is taken.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/suite_facts.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"

namespace {

using pc::testing::RunOptions;
using pc::testing::RunResult;

RunResult run(const std::string& program, std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  return pc::testing::run_binary(pc::testing::program_path(program), options);
}

// The version as ./suite reads it from the project.
std::string suite_version() {
  RunOptions options;
  options.args = {"--version"};
  RunResult suite = pc::testing::run_binary(std::string(PC_SOURCE_DIR) + "/suite", options);
  EXPECT_EQ(suite.exit_status, 0) << suite.err;
  EXPECT_EQ(suite.out.rfind("tessella suite ", 0), 0u) << suite.out;
  std::string version = suite.out.substr(suite.out.rfind(' ') + 1);
  if (!version.empty() && version.back() == '\n') version.pop_back();
  return version;
}

TEST(HelpAndVersion, EveryProgramAnswersBothWithoutStarting) {
  const std::string version = suite_version();
  ASSERT_FALSE(version.empty());
  for (const pc::ProgramFacts& program : pc::suite_programs()) {
    const std::string name(program.name);
    PC_CASE(name);
    // No PC_FRONTEND and no terminal: a program that started would say there
    // is no terminal and exit with 2.
    RunResult help = run(name, {"--help"});
    EXPECT_EQ(help.exit_status, 0) << help.err;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind(name + ": ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("Usage: " + name), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("man " + name), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("version " + version), std::string::npos) << help.out;
    std::istringstream words{std::string(program.settings)};
    for (std::string setting; words >> setting;)
      EXPECT_NE(help.out.find("\n  " + setting + " "), std::string::npos);
    // One screen.
    std::istringstream lines(help.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_LE(count, 24);

    RunResult shown = run(name, {"--version"});
    EXPECT_EQ(shown.exit_status, 0) << shown.err;
    EXPECT_EQ(shown.out, name + " " + version + " (the tessella PC text-mode suite)\n");
  }
}

TEST(HelpAndVersion, OnlyAFirstArgumentOfExactlyThatSpellingIsTaken) {
  pc::testing::TempDir dir;
  dir.write("--HELP", "");
  struct Case {
    std::vector<std::string> args;
    bool lists;  // sortdir ran and listed the folder, or else answered
  };
  const Case cases[] = {
      {{"--help"}, false},
      {{"--version", "*.*"}, false},
      // Any other first argument is sortdir's pattern, so the later one is not taken.
      {{"*.*", "--help"}, true},
      {{"--HELP"}, true},
      {{"--help="}, true},
      {{"-h"}, true},
  };
  for (const Case& c : cases) {
    PC_CASE(c.args.front(), c.args.size());
    RunOptions options;
    options.args = c.args;
    options.working_dir = dir.path();
    RunResult sortdir = pc::testing::run_binary(pc::testing::program_path("sortdir"), options);
    EXPECT_EQ(sortdir.exit_status, 0) << sortdir.err;
    // A listing begins with its header's small square; an answer with the name.
    EXPECT_EQ(sortdir.out.rfind("\u25a0", 0) == 0, c.lists) << sortdir.out;
    EXPECT_EQ(sortdir.out.rfind("sortdir", 0) == 0, !c.lists) << sortdir.out;
  }
}

TEST(HelpAndVersion, AHelpThatCannotBeWrittenFailsAndSaysSo) {
  std::string command = pc::testing::program_path("squaredemo");
  command.append(" --help 2>&1 >/dev/full; echo status $?");
  std::string said = pc::testing::shell_output(command);
  EXPECT_NE(said.find("squaredemo: --help: cannot write to the standard output"), std::string::npos) << said;
  EXPECT_NE(said.find("status 1\n"), std::string::npos) << said;
}

}  // namespace
