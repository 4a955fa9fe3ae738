#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/commands.h"
#include "generator/field_file.h"
#include "platform/testing/pc_fixture.h"
#include "platform/testing/run_program_for_test.h"
#include "screenlib/screenlib.h"

namespace generator::testing {

using pc::testing::read_file;
using pc::testing::TempCurrentDir;
using pc::testing::write_file;

// The virtual PC and the library, with keys typed by a script, in a fresh
// working directory.
struct GenFixture : pc::testing::PcFixture {
  GenFixture() : pc::testing::PcFixture("tessella"), lib(pc) {}

  screenlib::ScreenLib lib;
};

// Row y (1-25) of a 4000-byte cell image, characters only.
inline std::string RowOf(const std::string& image, int y, int x = 1, int n = 80) {
  std::string s;
  for (int i = 0; i < n; ++i) s += image[static_cast<std::size_t>((y - 1) * 160 + (x - 1 + i) * 2)];
  return s;
}

}  // namespace generator::testing
