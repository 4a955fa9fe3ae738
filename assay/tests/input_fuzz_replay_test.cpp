// The fuzz target's checks over generated inputs, so that every build (the
// sanitizer one included) runs them for a bounded time, not only a clang build.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "assay/tests/input_fuzz_checks.h"

namespace assay {
namespace {

// Pieces that numbers and curve files are made of, so that random inputs reach
// the interesting paths and not only the first malformed byte.
const std::string kPieces[] = {"0",
                               "1",
                               "9",
                               "5",
                               ".",
                               "-",
                               "+",
                               "$",
                               "E",
                               "e",
                               "F",
                               "a",
                               " ",
                               "\t",
                               "\r",
                               "\n",
                               "\r\n",
                               "\x1a",
                               "2",
                               "50",
                               "51",
                               "-1",
                               "E+",
                               "E-",
                               "38",
                               "39",
                               "99999",
                               ".5",
                               "5.",
                               "1.7E38",
                               std::string(1, '\0')};

TEST(InputFuzz, GeneratedInputsKeepEveryProperty) {
  std::mt19937 random(16);
  for (int n = 0; n < 20000; ++n) {
    std::string input;
    if (n % 2 == 0) input += std::to_string(random() % 60) + "\r\n";  // a count most of the time
    int pieces = static_cast<int>(random() % 40);
    for (int i = 0; i < pieces; ++i) {
      if (random() % 8 == 0)
        input += static_cast<char>(random() % 256);
      else
        input += kPieces[random() % std::size(kPieces)];
    }
    SCOPED_TRACE(::testing::PrintToString(input));
    assay::testing::CheckAssayInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
}

}  // namespace
}  // namespace assay
