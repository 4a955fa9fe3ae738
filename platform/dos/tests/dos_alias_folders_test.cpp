// The aliases of whole folders, checked against those the suite has always
// given: users type them and files store them, so no folder may see one change.
// Each folder is made by a small recipe; its aliases are compared through a
// digest of the whole list and by a few entries spelt out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos_names.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using Names = std::vector<std::string>;

std::string numbered(const char* format, int i) {
  char text[128];
  std::snprintf(text, sizeof text, format, i);
  return text;
}

Names sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

Names shared_long_prefix(int count) {
  Names names;
  for (int i = 0; i < count; ++i) names.push_back(numbered("long file name number %06d.text", i));
  return names;
}

// Long names among fitting names that hold the aliases' own forms.
Names fitting_and_long() {
  Names names = {"LONGFI~1.TEX", "longfi~3.tex", "LONGF~10.TEX", "LONGF~12.TEX", "LONG~100.TEX",
                 "README.TXT",   "a.b",          "LONGFILE",     "longfile.tex", "LONGFI~2"};
  for (int i = 0; i < 150; ++i) names.push_back(numbered("long file name %03d.text", i));
  for (int i = 0; i < 40; ++i) names.push_back(numbered("longfilename%d", i));
  for (int i = 0; i < 40; ++i) names.push_back(numbered("LF%d.TXT", i));
  return sorted(names);
}

// Names that differ only in case, fitting and long.
Names case_only() {
  Names names;
  const char* words[] = {"readme.txt", "notes", "a.b", "long name.text", "makefile.am"};
  for (const char* w : words) {
    std::string base = w;
    for (int mask = 0; mask < 6; ++mask) {
      std::string v = base;
      for (size_t i = 0; i < v.size(); ++i)
        if (((mask >> (i % 3)) & 1) && v[i] >= 'a' && v[i] <= 'z') v[i] = static_cast<char>(v[i] - 32);
      names.push_back(v);
    }
  }
  std::set<std::string> unique(names.begin(), names.end());
  return Names(unique.begin(), unique.end());
}

// Stems alike in their first five characters, which share their aliases from ~10 on.
Names five_alike() {
  Names names;
  for (char c : std::string("ABCDEFGHIJ"))
    for (int i = 0; i < 30; ++i) names.push_back(std::string("abcde") + c + numbered("rest%d.dat", i));
  return sorted(names);
}

// What the alias rules make of short stems, characters DOS refuses, dots.
Names odd_names() {
  Names names = {".profile",
                 ".bashrc",
                 "...x",
                 ".a.b",
                 "name.",
                 "x..",
                 "a.t+t+x",
                 "my file.text",
                 "caf\xc3\xa9.txt",
                 "+.txt",
                 "++.txt",
                 "\xc3\xa9.doc",
                 "+++",
                 "a.b.c",
                 "a b c d e f g h",
                 ".",
                 "~",
                 "~~~~~~~~~",
                 "__init__.py",
                 "x.tar.gz",
                 "X.TAR.GZ"};
  std::string plus;
  for (int i = 0; i < 15; ++i) {
    names.push_back("ab" + plus + ".text");
    plus += '+';
  }
  return sorted(names);
}

// Names from a small alphabet, in the order given or sorted.
Names random_names(uint32_t seed, int count, bool sort) {
  std::mt19937 random(seed);
  const std::string alphabet = "abAB~. +1\xc3";
  std::set<std::string> seen;
  Names names;
  while (static_cast<int>(names.size()) < count) {
    size_t length = 1 + random() % 14;
    std::string name;
    for (size_t i = 0; i < length; ++i) name += alphabet[random() % alphabet.size()];
    if (name == "." || name == ".." || !seen.insert(name).second) continue;
    names.push_back(name);
  }
  return sort ? sorted(names) : names;
}

uint64_t digest(const Names& names) {
  uint64_t h = 14695981039346656037ull;
  for (const std::string& n : names) {
    for (char c : n) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h = (h ^ '\n') * 1099511628211ull;
  }
  return h;
}

struct Folder {
  const char* what;
  std::function<Names()> make;
  uint64_t aliases_digest;
  std::vector<std::pair<size_t, const char*>> spelt_out;  // index in the folder, its DOS name
};

TEST(DosAliasFolders, EveryFolderKeepsItsAliases) {
  const Folder folders[] = {
      {"1,200 names with one long prefix",
       [] { return shared_long_prefix(1200); },
       0xc98b6139f41e3022ull,
       {{0, "LONGFI~1.TEX"}, {9, "LONGF~10.TEX"}, {99, "LONG~100.TEX"}, {999, "LON~1000.TEX"}}},
      {"20,000 names with one long prefix",
       [] { return shared_long_prefix(20000); },
       0xcda03ae3e67cf19bull,
       {{8, "LONGFI~9.TEX"},
        {98, "LONGF~99.TEX"},
        {998, "LONG~999.TEX"},
        {9998, "LON~9999.TEX"},
        {9999, "LO~10000.TEX"},
        {19999, "LO~20000.TEX"}}},
      {"fitting names holding the aliases' forms",
       fitting_and_long,
       0x4ae7e1b9e0bc70ebull,
       {{41, "LONGFI~1.TEX"},
        {48, "LONGFI~2.TEX"},
        {49, "LONGFI~4.TEX"},
        {55, "LONGF~11.TEX"},
        {56, "LONGF~13.TEX"},
        {198, "LONGFILE.TEX"},
        {199, "LONGFI~1"}}},
      {"names that differ only in case",
       case_only,
       0x787565ef21e56a8eull,
       {{0, "A.B"}, {1, "A~1.B"}, {9, "NOTES~1"}, {11, "README.TXT"}, {27, "README~5.TXT"}}},
      {"stems alike in five characters",
       five_alike,
       0xd24d5f94cc8bc6d9ull,
       {{9, "ABCDE~10.DAT"}, {38, "ABCDEB~9.DAT"}, {39, "ABCDE~31.DAT"}, {299, "ABCD~219.DAT"}}},
      {"short stems, refused characters, dots",
       odd_names,
       0x68615b2eca98efd6ull,
       {{0, "_~1"},
        {2, "_~2.TXT"},
        {4, "X~1"},
        {5, "A~1.B"},
        {12, "A~1.TTX"},
        {22, "AB~10.TEX"},
        {28, "CAF~1.TXT"},
        {30, "NAME~1"},
        {34, "~~~~~~~1"},
        {35, "_~1.DOC"}}},
      {"random, sorted", [] { return random_names(1, 3000, true); }, 0xb31a3269f40431dcull, {}},
      {"random, sorted, another seed", [] { return random_names(2, 3000, true); }, 0x6779aa6f1c2150ffull, {}},
      {"random, in the order given", [] { return random_names(3, 3000, false); }, 0x5db197b43a6d70f5ull, {}},
  };
  for (const Folder& f : folders) {
    PC_CASE(f.what);
    Names host = f.make();
    Names dos = assign_dos_names(host);
    ASSERT_EQ(dos.size(), host.size());
    EXPECT_EQ(digest(dos), f.aliases_digest);
    for (auto [index, name] : f.spelt_out) EXPECT_EQ(dos.at(index), name) << host.at(index);
  }
}

}  // namespace
}  // namespace pc
