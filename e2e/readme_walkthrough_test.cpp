// The README's walkthrough of the designer's whole job, run as it is written:
// its shell commands, its key script and its Pascal program are taken from the
// README itself, so the text cannot drift from what works. The commands run in
// a home folder of the test's own, where the suite's clone is this tree's
// build (its build/default is the tree the test runs in).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/pascal_programs.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

namespace {

namespace fs = std::filesystem;
using pc::testing::read_file;

constexpr const char* kSection = "## From a screen to a program: the designer's whole job";

struct Block {
  std::string language;  // what follows the opening fence
  std::string text;
  std::string named;  // the last `name.ext` written before the block
};

// The fenced blocks of the README's section that starts with `heading`.
std::vector<Block> section_blocks(const std::string& readme, const std::string& heading) {
  std::vector<Block> blocks;
  size_t at = readme.find(heading);
  if (at == std::string::npos) return blocks;
  size_t end = readme.find("\n## ", at + heading.size());
  std::string section = readme.substr(at, end == std::string::npos ? std::string::npos : end - at);
  size_t pos = 0;
  for (;;) {
    size_t open = section.find("\n```", pos);
    if (open == std::string::npos) break;
    size_t line_end = section.find('\n', open + 1);
    size_t close = section.find("\n```", line_end);
    if (line_end == std::string::npos || close == std::string::npos) break;
    Block b;
    b.language = section.substr(open + 4, line_end - open - 4);
    b.text = section.substr(line_end + 1, close - line_end);
    // The name in backticks nearest before the block: what the text calls it.
    size_t tick_end = section.rfind('`', open);
    size_t tick =
        tick_end == std::string::npos || tick_end == 0 ? std::string::npos : section.rfind('`', tick_end - 1);
    if (tick != std::string::npos) b.named = section.substr(tick + 1, tick_end - tick - 1);
    blocks.push_back(b);
    pos = close + 4;
  }
  return blocks;
}

// The commands that need a person or build the tree: the test's tree is built
// already, and building it again from inside its own test run would race with
// nothing but cost minutes. Each must be in the README once.
const char* const kNotRun[] = {"apt-get install fpc", "cmake --preset default && cmake --build",
                               "suite start"};

TEST(ReadmeWalkthrough, TheDesignersWholeJobRunsAsWritten) {
  PC_SKIP_WITHOUT_PASCAL();
  std::vector<Block> blocks = section_blocks(read_file(std::string(PC_SOURCE_DIR) + "/README.md"), kSection);
  ASSERT_FALSE(blocks.empty()) << "no section \"" << kSection << "\" in README.md";

  pc::testing::TempDir home;
  fs::create_directories(home / "tessella-suite/build");
  fs::create_directory_symlink(PC_BINARY_DIR, home / "tessella-suite/build/default");
  fs::create_directories(home / "person");

  std::string script;
  int not_run[std::size(kNotRun)] = {};
  std::string key_file, program_file;
  for (const Block& b : blocks) {
    if (b.language == "text") {
      key_file = b.named;
      pc::testing::write_file((home / "person" / b.named).string(), b.text);
    } else if (b.language == "pascal") {
      program_file = b.named;
      pc::testing::write_file((home / "person" / b.named).string(), b.text);
    } else if (b.language == "sh") {
      size_t pos = 0;
      while (pos < b.text.size()) {
        size_t nl = b.text.find('\n', pos);
        std::string line = b.text.substr(pos, nl - pos);
        pos = nl == std::string::npos ? b.text.size() : nl + 1;
        bool skipped = false;
        for (size_t i = 0; i < std::size(kNotRun); ++i) {
          if (line.find(kNotRun[i]) != std::string::npos) {
            ++not_run[i];
            skipped = true;
          }
        }
        if (skipped) continue;
        // The Pascal program, in a sanitizer build, needs the sanitizer's run-time.
        if (line.find(" ./") != std::string::npos && line.find("PC_FRONTEND=") == 0)
          line = pc::testing::pascal_program_environment_words() + line;
        script += line + "\n";
      }
    }
  }
  for (size_t i = 0; i < std::size(kNotRun); ++i) EXPECT_EQ(not_run[i], 1) << kNotRun[i];
  EXPECT_EQ(key_file, "person.keys");
  EXPECT_EQ(program_file, "MYFORM.pas");

  pc::testing::RunOptions options;
  options.args = {"-e", "-c", script};
  options.env = {{"HOME", home.path()}};
  pc::testing::RunResult run = pc::testing::run_binary("/bin/bash", options);
  ASSERT_EQ(run.exit_status, 0) << script << "\n" << run.out << run.err;

  const fs::path person = home / "person";
  const std::string unit = read_file((person / "PERSON.Pas").string());
  EXPECT_NE(unit.find("Procedure Scn_ShowPerson;"), std::string::npos) << unit;
  // What the program showed at its end, as `cat myform.txt` printed it.
  const std::string screen = read_file((person / "myform.txt").string());
  EXPECT_NE(run.out.find(screen), std::string::npos) << run.out;
  std::vector<std::string> rows;
  for (size_t pos = 0; pos < screen.size();) {
    size_t nl = screen.find('\n', pos);
    rows.push_back(screen.substr(pos, nl - pos));
    pos = nl == std::string::npos ? screen.size() : nl + 1;
  }
  ASSERT_GE(rows.size(), 9u) << screen;
  std::string top = "  \u250c";
  for (int i = 0; i < 18; ++i) top += "\u2500";
  EXPECT_EQ(rows[2], top + "\u2510" + std::string(58, ' ')) << screen;
  EXPECT_EQ(rows[3].rfind("  \u2502 Name: Ada Byron  \u2502", 0), 0u) << screen;
  EXPECT_EQ(rows[5].rfind("  \u2502 Age:   36        \u2502", 0), 0u) << screen;
  EXPECT_EQ(rows[8].rfind("Hello, Ada Byron. Next year you will be 37.", 0), 0u) << screen;
}

}  // namespace
