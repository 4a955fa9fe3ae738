#include "platform/dos/dos_command_line.h"

#include <gtest/gtest.h>

#include "platform/testing/table_case.h"

namespace pc {
namespace {

TEST(DosCommandLine, ArgumentsAreTheLineSplitAtBlanks) {
  using Words = std::vector<std::string>;
  struct Case {
    Words host;
    Words dos;
  };
  const Case cases[] = {
      {{}, {}},
      {{"*.pas"}, {"*.pas"}},
      {{"a b"}, {"a", "b"}},  // a quoted word with a blank is two arguments to DOS
      {{"a b", "c"}, {"a", "b", "c"}},
      {{"  a\tb  "}, {"a", "b"}},
      {{""}, {}},
      {{" ", "x"}, {"x"}},
      {{"c:\\my dir\\*.*"}, {"c:\\my", "dir\\*.*"}},
  };
  for (const Case& c : cases) {
    PC_CASE(::testing::PrintToString(c.host));
    EXPECT_EQ(dos_arguments(c.host), c.dos);
  }
}

}  // namespace
}  // namespace pc
