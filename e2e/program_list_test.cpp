// The suite's programs are listed once (programs.txt, which the build, ./suite,
// the --help texts and the manual pages read); the README's table of programs
// must say the same, row for row.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/suite_facts.h"
#include "platform/testing/test_files.h"

namespace {

struct Row {
  std::string name;
  std::string about;
  friend bool operator==(const Row&, const Row&) = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.name << " | " << row.about; }

// The rows of the README's table whose head is "| program | what it is |".
std::vector<Row> readme_programs() {
  std::istringstream lines(pc::testing::read_file(std::string(PC_SOURCE_DIR) + "/README.md"));
  std::vector<Row> rows;
  bool in_table = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "| program | what it is |") {
      in_table = true;
      continue;
    }
    if (!in_table || line.rfind("|---", 0) == 0) continue;
    if (line.rfind("| `", 0) != 0) break;
    size_t name_end = line.find("` | ");
    if (name_end == std::string::npos || line.size() < name_end + 6) break;
    rows.push_back({line.substr(3, name_end - 3), line.substr(name_end + 4, line.size() - name_end - 6)});
  }
  return rows;
}

TEST(ProgramList, TheReadmeTableIsTheSuitesList) {
  std::vector<Row> listed;
  for (const pc::ProgramFacts& program : pc::suite_programs())
    listed.push_back({std::string(program.name), std::string(program.about)});
  ASSERT_EQ(listed.size(), 10u);
  EXPECT_EQ(readme_programs(), listed);
}

}  // namespace
