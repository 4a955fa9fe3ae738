#pragma once
#include <string>
#include <string_view>

#include "generator/testing/stock_example.h"
#include "generator/unit_source.h"
#include "platform/testing/run_program_for_test.h"

namespace generator::testing {

// A generated file as it must come out, kept beside the tests.
inline std::string Golden(const std::string& name) {
  return pc::testing::read_file(std::string(PC_SOURCE_DIR) + "/generator/tests/golden/" + name);
}

// `text` written at (x, y) of a screen (BlankScreen's, say).
inline void PutText(ScreenImage& screen, int x, int y, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    screen[static_cast<std::size_t>((y - 1) * 160 + (x - 1 + static_cast<int>(i)) * 2)] =
        static_cast<std::uint8_t>(text[i]);
  }
}

}  // namespace generator::testing
