// The manual pages: each is clean roff for man, and each says what the README
// says of the same things (the settings, the platform's exit statuses,
// tessella's keys), so that neither can drift from the other.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/suite_facts.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "platform/testing/test_files.h"

namespace {

using Names = std::set<std::string>;

std::string without(std::string text, char gone) {
  std::erase(text, gone);
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first cells of the first table after the README's heading `heading`,
// without their backticks.
Names readme_table_keys(const std::string& heading) {
  Names keys;
  bool under = false;
  bool in_table = false;
  for (const std::string& line :
       lines_of(pc::testing::read_file(std::string(PC_SOURCE_DIR) + "/README.md"))) {
    if (line.rfind("#", 0) == 0) {
      if (in_table) break;
      under = line == heading;
      continue;
    }
    if (!under) continue;
    if (line.rfind("|", 0) != 0) {
      if (in_table) break;
      continue;
    }
    if (!in_table) {  // the table's head
      in_table = true;
      continue;
    }
    if (line.rfind("|---", 0) == 0) continue;
    std::string cell = line.substr(1, line.find(" |", 1) - 1);
    keys.insert(without(cell.substr(cell.find_first_not_of(' ')), '`'));
  }
  return keys;
}

// The terms (`*term*` alone on a line) of the section `section` of a page's
// scdoc source, without their asterisks.
Names page_terms(const std::string& page, const std::string& section) {
  Names terms;
  bool in = false;
  for (const std::string& line :
       lines_of(pc::testing::read_file(std::string(PC_SOURCE_DIR) + "/man/" + page + ".scd"))) {
    if (line.rfind("# ", 0) == 0) in = line == "# " + section;
    if (in && line.size() > 2 && line.front() == '*' && line.back() == '*') terms.insert(without(line, '*'));
  }
  return terms;
}

// A rendered page, or why it could not be.
struct Rendered {
  int status = -1;
  std::string text;
  std::string warnings;
};

Rendered render(const std::string& roff) {
  pc::testing::RunOptions options;
  options.args = {"--warnings", "-l", roff};
  options.env = {{"MANWIDTH", "80"}};
  pc::testing::RunResult run = pc::testing::run_binary("/usr/bin/man", options);
  return {run.exit_status, run.out, run.err};
}

TEST(ManPages, EachPageIsCleanRoffWithItsNameVersionAndSettings) {
  if (!std::filesystem::exists("/usr/bin/man")) GTEST_SKIP() << "man (man-db) is not installed";
  std::vector<std::string> pages;
  for (const pc::ProgramFacts& program : pc::suite_programs())
    pages.push_back(std::string(program.name) + ".1");
  pages.push_back("tessella-pc.7");
  for (const std::string& page : pages) {
    PC_CASE(page);
    Rendered shown = render(std::string(PC_MAN_DIR) + "/" + page);
    EXPECT_EQ(shown.status, 0) << shown.warnings;
    EXPECT_EQ(shown.warnings, "");
    EXPECT_NE(shown.text.find("tessella " + std::string(pc::kSuiteVersion)), std::string::npos);
    const std::string name = page.substr(0, page.find('.'));
    EXPECT_NE(shown.text.find(name + " - "), std::string::npos) << shown.text.substr(0, 400);
    for (const pc::ProgramFacts& program : pc::suite_programs()) {
      if (program.name != name) continue;
      std::istringstream words{std::string(program.settings)};
      for (std::string setting; words >> setting;)
        EXPECT_NE(shown.text.find(setting), std::string::npos) << setting;
      // The platform's statuses are named in every program's page.
      for (const std::string& status : readme_table_keys("## Exit statuses"))
        EXPECT_NE(shown.text.find(status + " ("), std::string::npos) << status;
    }
  }
}

TEST(ManPages, TheSettingsAreTheReadmes) {
  const Names readme = readme_table_keys("## Settings");
  ASSERT_GE(readme.size(), 9u);
  EXPECT_EQ(page_terms("tessella-pc.7", "ENVIRONMENT"), readme);
  // The one-line summaries of --help and the program pages name each one too
  // (PC_DRIVE_x stands for the drive letters).
  Names summarised;
  for (const pc::SettingSummary& s : pc::setting_summaries())
    summarised.insert(s.name == "PC_DRIVE_x" ? "PC_DRIVE_A ... PC_DRIVE_Z" : std::string(s.name));
  EXPECT_EQ(summarised, readme);
}

TEST(ManPages, TheExitStatusesAreTheReadmes) {
  const Names readme = readme_table_keys("## Exit statuses");
  ASSERT_GE(readme.size(), 6u);
  EXPECT_EQ(page_terms("tessella-pc.7", "EXIT STATUS"), readme);
}

TEST(ManPages, TessellasKeysAreTheReadmes) {
  const Names readme = readme_table_keys("## Using tessella");
  ASSERT_GE(readme.size(), 10u);
  EXPECT_EQ(page_terms("tessella.1", "KEYS"), readme);
}

}  // namespace
