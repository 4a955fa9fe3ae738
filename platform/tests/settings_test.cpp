/*
 * Feeds lists of NAME=value entries to the settings reader and checks the parsed values or the
 * one-line error. The result carries both, and an empty error means success. No real environment
 * is involved, so each case holds exactly the entries it lists.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include "platform/testing/table_case.h"

namespace pc {
namespace {

TEST(Settings, ValuesAreRead) {
  // HOME is there to show that names without the PC_ prefix are passed over.
  SettingsResult r =
      read_settings({"PC_FRONTEND=headless", "PC_ADAPTER=cga", "PC_CODEPAGE=cp437", "PC_DRIVE_A=/tmp",
                     "PC_KEYS=ab", "HOME=/x", "PC_PRINTER=|lp", "PC_SPEED=max"});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.settings.paced);
  // Pacing is on by default, and only the max given above turned it off.
  EXPECT_TRUE(read_settings({}).settings.paced);
  EXPECT_EQ(r.settings.frontend, FrontEndKind::headless);
  EXPECT_EQ(r.settings.adapter, AdapterKind::cga);
  EXPECT_TRUE(r.settings.dos.raw_codepage);
  EXPECT_EQ(r.settings.dos.drives[0], "/tmp");
  // Index 0 is drive A and index 2 drive C, which was not set and so has its default.
  EXPECT_EQ(r.settings.dos.drives[2], "/");
  // A press and a release for each key.
  size_t steps = 0;
  KeyScriptReader reader = r.settings.keys.reader();
  for (ScriptStep step; reader.next(step);) ++steps;
  EXPECT_EQ(steps, 4u);
  EXPECT_EQ(r.settings.dos.printer, "|lp");
}

TEST(Settings, BadInputIsOneLineNamingTheSetting) {
  struct Case {
    const char* entry;
    const char* starts_with;
  };
  // Positions count from 1 and a newline counts too: in "ab\n<Foo" the bad key starts at 4.
  // Control bytes come back as \x1b or \x0a, so an input cannot break the line or reach the
  // terminal raw. An unknown name with the PC_ prefix is an error, so a misspelt setting does not
  // pass unnoticed.
  const Case cases[] = {
      {"PC_FRONTEND=window", "PC_FRONTEND: unknown value 'window'"},
      {"PC_ADAPTER=hercules", "PC_ADAPTER: unknown value 'hercules'"},
      {"PC_CODEPAGE=latin1", "PC_CODEPAGE: unknown value 'latin1'"},
      {"PC_SPEED=fast", "PC_SPEED: unknown value 'fast' (pc or max)"},
      {"PC_KEYS=ab<Nope>", "PC_KEYS: at position 3: unknown key <Nope>"},
      {"PC_KEYS=@/nonexistent/script", "PC_KEYS: cannot read the key script file"},
      {"PC_KEYS=@/tmp", "PC_KEYS: cannot read the key script file '/tmp': Is a directory"},
      {"PC_KEYS=<F99999999999>", "PC_KEYS: at position 1: unknown key <F99999999999>"},
      {"PC_KEYS=ab\n<Foo\x1b>", "PC_KEYS: at position 4: unknown key <Foo\\x1b>"},
      {"PC_FRONTEND=x\ny\x1b", "PC_FRONTEND: unknown value 'x\\x0ay\\x1b'"},
      {"PC_ADAPTER=\x1b[2J", "PC_ADAPTER: unknown value '\\x1b[2J'"},
      {"PC_FOO\x1b=1", "PC_FOO\\x1b: unknown setting"},
      {"PC_ADAPTR=vga", "PC_ADAPTR: unknown setting"},
      {"PC_DRIVE_A=", "PC_DRIVE_A: needs a host directory"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.entry);
    SettingsResult r = read_settings({c.entry});
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(r.error.rfind(c.starts_with, 0), 0u) << "gave: " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace pc
