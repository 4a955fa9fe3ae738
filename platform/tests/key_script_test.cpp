#include "platform/input/key_script.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes all_bytes(const ParsedScript& script) {
  Bytes out;
  for (const ScriptItem& item : script.items) out.insert(out.end(), item.bytes.begin(), item.bytes.end());
  return out;
}

TEST(KeyScript, KeysBecomeTheBytesAKeyboardSends) {
  struct Case {
    const char* script;
    Bytes bytes;
  };
  const Case cases[] = {
      {"a", {0x1E, 0x9E}},
      {"A", {0x2A, 0x1E, 0x9E, 0xAA}},
      {"!", {0x2A, 0x02, 0x82, 0xAA}},
      {"<Enter>", {0x1C, 0x9C}},
      {"<Up>", {0xE0, 0x48, 0xE0, 0xC8}},
      {"<KP7>", {0x47, 0xC7}},
      {"<KP->", {0x4A, 0xCA}},
      {"<Alt-KP7>", {0x38, 0x47, 0xC7, 0xB8}},
      {"<Alt-F1>", {0x38, 0x3B, 0xBB, 0xB8}},
      {"<Alt-H>", {0x38, 0x23, 0xA3, 0xB8}},
      {"<Shift-Tab>", {0x2A, 0x0F, 0x8F, 0xAA}},
      {"<Ctrl-Left>", {0x1D, 0xE0, 0x4B, 0xE0, 0xCB, 0x9D}},
      {"<Ctrl-Alt-Del>", {0x1D, 0x38, 0xE0, 0x53, 0xE0, 0xD3, 0xB8, 0x9D}},
      {"<Ctrl-Break>", {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},
      {"<#65>", {0x38, 0x4D, 0xCD, 0x4C, 0xCC, 0xB8}},
      {"<Make:2A><Break:2A>", {0x2A, 0xAA}},
      {"<lt>", {0x2A, 0x33, 0xB3, 0xAA}},
      {"<F10>", {0x44, 0xC4}},
      {"a\nb", {0x1E, 0x9E, 0x30, 0xB0}},
  };
  for (const Case& c : cases) {
    ParsedScript parsed = parse_key_script(c.script);
    ASSERT_FALSE(parsed.error) << c.script << ": " << parsed.error->message;
    EXPECT_EQ(all_bytes(parsed), c.bytes) << c.script;
  }
}

TEST(KeyScript, WaitsAndSnapshotsAreItemsOfTheirOwn) {
  ParsedScript parsed = parse_key_script("X<Wait:500><Snap:out.txt>");
  ASSERT_FALSE(parsed.error);
  ASSERT_EQ(parsed.items.size(), 4u);
  // A key is a press and a release, so the program looks for input in between.
  EXPECT_EQ(parsed.items[0].bytes, (std::vector<uint8_t>{0x2A, 0x2D}));
  EXPECT_FALSE(parsed.items[0].release);
  EXPECT_EQ(parsed.items[1].bytes, (std::vector<uint8_t>{0xAD, 0xAA}));
  EXPECT_TRUE(parsed.items[1].release);
  EXPECT_EQ(parsed.items[2].kind, ScriptItem::Kind::wait);
  EXPECT_EQ(parsed.items[2].wait_ms, 500u);
  EXPECT_EQ(parsed.items[3].kind, ScriptItem::Kind::snap);
  EXPECT_EQ(parsed.items[3].file, "out.txt");
}

TEST(KeyScript, ErrorsNameThePosition) {
  struct Case {
    const char* script;
    size_t position;
  };
  const Case cases[] = {{"ab<Foo>", 3},  {"<Enter", 1}, {"x<Make:1FF>", 2}, {"<#0>", 1},
                        {"<Wait:x>", 1}, {"\t", 1},     {"<>", 1},          {"<Hyper-A>", 1}};
  for (const Case& c : cases) {
    ParsedScript parsed = parse_key_script(c.script);
    ASSERT_TRUE(parsed.error) << c.script;
    EXPECT_EQ(parsed.error->position, c.position) << c.script;
  }
}

}  // namespace
}  // namespace pc
