#include "assay/input_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace assay {
namespace {

TEST(Tokens, Integers) {
  struct Case {
    const char* token;
    std::optional<int16_t> value;
  };
  const Case cases[] = {
      {"12", 12},
      {"+7", 7},
      {"-1", -1},
      {"007", 7},
      {"$1F", 31},
      {"$1f", 31},
      {"-$10", -16},
      {"+$A", 10},
      {"$FFFF", -1},  // the low 16 bits of 65535
      {"65536", 0},
      {"70000", 4464},
      {"-32768", -32768},
      {"2147483647", -1},
      {"-2147483648", 0},
      {"$7FFFFFFF", -1},
      {"2147483648", std::nullopt},  // beyond the 32-bit range
      {"$80000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"$G", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"12a", std::nullopt},
      {"a", std::nullopt},
      {"--1", std::nullopt},
      {"$-1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIntegerToken(c.token), c.value) << '"' << c.token << '"';
}

TEST(Tokens, Reals) {
  struct Case {
    const char* token;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"5", 5.0},
      {"-2.5", -2.5},
      {"+0.125", 0.125},
      {"1E3", 1000.0},
      {"1e+3", 1000.0},
      {"2.5E-2", 0.025},
      {"007.50", 7.5},
      {"1.7E38", 1.7e38},
      {"-1.7E38", -1.7e38},
      {"1E-40", 0.0},  // below the smallest real
      {"1E-99999", 0.0},
      {"0.0000000000000000000000000000000000000000001", 0.0},
      {"2E38", std::nullopt},  // beyond the real's range
      {"1E99999", std::nullopt},
      {"-1E400", std::nullopt},
      {"100000000000000000000000000000000000000000", std::nullopt},
      {".5", std::nullopt},
      {"5.", std::nullopt},
      {"-.5", std::nullopt},
      {"1E", std::nullopt},
      {"1E+", std::nullopt},
      {"1.E3", std::nullopt},
      {"E3", std::nullopt},
      {"1,5", std::nullopt},
      {"$10", std::nullopt},
      {"1e3.5", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRealToken(c.token), c.value) << '"' << c.token << '"';
}

TEST(Reader, ARealBeyondTheRangeIsOutOfRangeNotMalformed) {
  struct Case {
    const char* token;
    NumberError error;
  };
  const Case cases[] = {
      {"2e38", NumberError::out_of_range},
      {"1e39", NumberError::out_of_range},
      {"-1E100", NumberError::out_of_range},
      {"1E99999", NumberError::out_of_range},
      {"100000000000000000000000000000000000000000", NumberError::out_of_range},
      {"1.7e38", NumberError::none},
      {"1E-99999", NumberError::none},  // below the smallest real: 0
      {"abc", NumberError::malformed},
      {".5", NumberError::malformed},
      {"9e", NumberError::malformed},
      {"2e38x", NumberError::malformed},
  };
  for (const Case& c : cases) {
    TextLineSource line(c.token);
    InputReader in(line);
    double value = -1;
    EXPECT_EQ(in.read_real(value), c.error == NumberError::none) << c.token;
    EXPECT_EQ(in.last_error(), c.error) << c.token;
    if (c.error != NumberError::none) {
      EXPECT_EQ(value, 0.0) << c.token;
    }
  }
}

// Lines handed out one by one; the test sees how many were taken.
struct ScriptedLines : LineSource {
  explicit ScriptedLines(std::vector<std::string> l) : lines(std::move(l)) {}
  bool next_line(std::string& line) override {
    if (taken >= lines.size()) return false;
    line = lines[taken++];
    return true;
  }
  std::vector<std::string> lines;
  size_t taken = 0;
};

TEST(Reader, NumbersSkipLineEndsAndLeaveTheRestOfTheLinePending) {
  ScriptedLines lines({"", "  12 abc 7", "$ff"});
  InputReader in(lines);
  int16_t i = -1;
  EXPECT_TRUE(in.read_integer(i));
  EXPECT_EQ(i, 12);
  EXPECT_EQ(lines.taken, 2u);  // the empty line was skipped
  EXPECT_EQ(in.pending(), " abc 7\r\n");
  EXPECT_FALSE(in.read_integer(i));  // abc is malformed, and reads as 0
  EXPECT_EQ(i, 0);
  EXPECT_EQ(in.pending(), " 7\r\n");
  double r = 0;
  EXPECT_TRUE(in.read_real(r));
  EXPECT_EQ(r, 7.0);
  EXPECT_EQ(in.pending(), "\r\n");
  EXPECT_TRUE(in.read_integer(i));
  EXPECT_EQ(i, 255);
  EXPECT_EQ(in.line_number(), 3);
  // Past the end of the lines a number is 0 without an error.
  EXPECT_TRUE(in.read_real(r));
  EXPECT_EQ(r, 0.0);
  EXPECT_TRUE(in.at_end());
}

TEST(Reader, LettersTextsAndLineEnds) {
  ScriptedLines lines({"", "y", "A name that is longer than twenty-five", "next", "after"});
  InputReader in(lines);
  // An empty line reads as its CR, and its LF is still pending.
  EXPECT_EQ(in.read_letter(), '\r');
  EXPECT_EQ(in.pending(), "\n");
  // With the CR already taken, EndLine takes one more line and drops it.
  in.end_line();
  EXPECT_EQ(lines.taken, 2u);
  EXPECT_EQ(in.pending(), "");
  EXPECT_EQ(in.read_text(25), "A name that is longer tha");
  EXPECT_EQ(in.pending(), "n twenty-five\r\n");
  in.end_line();
  EXPECT_EQ(in.pending(), "");
  EXPECT_EQ(lines.taken, 3u);
  // A text stops before the CR, which stays pending.
  EXPECT_EQ(in.read_text(25), "next");
  EXPECT_EQ(in.pending(), "\r\n");
  EXPECT_EQ(in.read_letter(), '\r');
  EXPECT_EQ(in.read_letter(), '\n');
  in.discard_input();
  EXPECT_EQ(in.read_letter(), 'a');
  in.discard_input();
  EXPECT_EQ(in.pending(), "");
  // At the end: Ctrl-Z, an empty text, and EndLine returns.
  EXPECT_EQ(in.read_letter(), 26);
  EXPECT_EQ(in.read_text(25), "");
  in.end_line();
  EXPECT_TRUE(in.at_end());
}

TEST(Reader, MenuChoiceLeavesItsLineEndForTheOption) {
  // "1" and Enter at the menu, then an empty line: the result screen's banner
  // takes the CR at once, and the wait falls on EndLine.
  ScriptedLines lines({"1", ""});
  InputReader in(lines);
  int16_t choice = 0;
  EXPECT_TRUE(in.read_integer(choice));
  EXPECT_EQ(in.read_letter(), '\r');
  EXPECT_EQ(lines.taken, 1u);
  in.end_line();
  EXPECT_EQ(lines.taken, 2u);
  EXPECT_EQ(in.pending(), "");
}

TEST(TextLines, SplitAsDosTextFiles) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}},
      {"a\n\n", {"a", ""}},
      {"a\r\n\x1a"
       "b\r\n",
       {"a"}},
      {"ab\x1a", {"ab"}},
      {std::string("a\0b", 3), {std::string("a\0b", 3)}},
  };
  for (const Case& c : cases) {
    TextLineSource source(c.text);
    std::vector<std::string> got;
    for (std::string line; source.next_line(line);) got.push_back(line);
    EXPECT_EQ(got, c.lines) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace assay
