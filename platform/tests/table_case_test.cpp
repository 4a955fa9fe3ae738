#include "platform/testing/table_case.h"

#include <gtest/gtest.h>

namespace pc::testing {
namespace {

// A failing row is named by inputs that can be read and typed again; a control
// byte in a script never reaches the terminal the tests run in.
TEST(TableCase, ShowsInputsReadablyWithControlBytesEscaped) {
  EXPECT_EQ(case_text(std::string("a\x1b[2J\"\\\n"), 'q', 42, Hex(0x2A), true),
            "case: \"a\\x1b[2J\\\"\\\\\\n\", \"q\", 42, 0x2A, true");
  EXPECT_EQ(case_text(std::vector<uint8_t>{0xE0, 0x48}, "\xC4"), "case: {E0 48}, \"\\xc4\"");
}

}  // namespace
}  // namespace pc::testing
