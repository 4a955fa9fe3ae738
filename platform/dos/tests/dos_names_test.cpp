/*
 * Tests the rules for DOS names: how wildcards match, which host names fit the 8.3 form as they
 * are, and which aliases the others get. The first two are tables checked row by row. The alias
 * tests pass a whole directory at once, because the alias of one name depends on the names around
 * it.
 */
#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>

#include "platform/testing/table_case.h"

namespace pc {
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// Name and extension are matched as separate fields. A "?" also accepts a missing character, so
// "A?" matches "A"; what follows "*" within a field is ignored, so "*A.TXT" matches "B.TXT"; and a
// pattern without a dot asks for an empty extension, so "*" leaves out "GO.BAT".
TEST(DosWildcard, MatchesAsTheSystemDoes) {
  const MatchCase cases[] = {
      {"*.*", "README", true},
      {"*.*", "GO.BAT", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*", "README", true},
      {"*", "GO.BAT", false},
      {"*", ".", true},
      {"**.*", "GO.BAT", true},
      {"*.BAT", "GO.BAT", true},
      {"*.bat", "GO.BAT", true},
      {"*.BAT", "GO.BA", false},
      {"*.BA?", "GO.BA", true},
      {"*.BAT", "BAT", false},
      {"SUB*.*", "SUBWAY.TXT", true},
      {"SUB*.*", "SUB", true},
      {"SUB*.*", "SU.TXT", false},
      {"A?", "A", true},
      {"A?", "AB", true},
      {"A?", "ABC", false},
      {"?", "A", true},
      {"???.*", "ABCD", false},
      {"GO.BAT", "go.bat", true},
      {"GO", "GO.BAT", false},
      {"*A.TXT", "B.TXT", true},
      {"README.*", "README", true},
      {"*.", "README", true},
      {"*.", "GO.BAT", false},
      {"LONGFI~1.TEX", "LONGFI~1.TEX", true},
  };
  for (const MatchCase& c : cases) {
    PC_CASE(c.pattern, c.name);
    EXPECT_EQ(match_dos_wildcard(c.pattern, c.name), c.matches);
  }
}

TEST(DosNames, WhatFitsNameExt) {
  const std::pair<const char*, bool> cases[] = {
      {"README", true},       {"readme.txt", true}, {"AUTOEXEC.BAT", true}, {"A.B", true},
      {"LONGNAME1", false},   {"A.TEXT", false},    {"A.", false},          {".profile", false},
      {"my file", false},     {"a.b.c", false},     {"x+y", false},         {"$()~@!#.{}_", true},
      {"caf\xc3\xa9", false}, {"", false},
  };
  for (auto [name, fits] : cases) {
    PC_CASE(name);
    EXPECT_EQ(fits_dos_name(name), fits);
  }
}

// The results stand in the order of the input. Numbers count per base and extension, so CMAKEL~1
// occurs with both TXT and JSO. "readme" clashes with "README" and becomes README~1, and
// "longname1" gets ~2 because a host file is already called "LONGNA~1".
TEST(DosNames, AliasesForHostNamesThatDoNotFit) {
  const std::vector<std::string> host = {
      "CMakeLists.txt", "README",   "README.md", "a.b.c",     "cmakelists.json", "my file.text",
      "readme",         ".profile", "LONGNA~1",  "longname1", "longname2.x",     "\xc3\xa9t\xc3\xa9.doc"};
  const std::vector<std::string> want = {"CMAKEL~1.TXT", "README",       "README.MD",  "AB~1.C",
                                         "CMAKEL~1.JSO", "MYFILE~1.TEX", "README~1",   "PROFIL~1",
                                         "LONGNA~1",     "LONGNA~2",     "LONGNA~1.X", "T~1.DOC"};
  EXPECT_EQ(assign_dos_names(host), want);
}

// Base and number share eight characters: "~9" leaves six letters, "~10" only five.
TEST(DosNames, AliasNumbersPastNineShortenTheName) {
  std::vector<std::string> host;
  for (int i = 0; i < 11; ++i) host.push_back("longfilename" + std::to_string(i));
  std::vector<std::string> names = assign_dos_names(host);
  EXPECT_EQ(names[0], "LONGFI~1");
  EXPECT_EQ(names[8], "LONGFI~9");
  EXPECT_EQ(names[9], "LONGF~10");
  EXPECT_EQ(names[10], "LONGF~11");
}

}  // namespace
}  // namespace pc
