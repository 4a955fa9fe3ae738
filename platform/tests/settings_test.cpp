#include "platform/settings.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(Settings, ValuesAreRead) {
  SettingsResult r =
      read_settings({"PC_FRONTEND=headless", "PC_ADAPTER=cga", "PC_CODEPAGE=cp437", "PC_DRIVE_A=/tmp",
                     "PC_KEYS=ab", "HOME=/x", "PC_PRINTER=|lp", "PC_SPEED=max"});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.settings.paced);
  EXPECT_TRUE(read_settings({}).settings.paced);
  EXPECT_EQ(r.settings.frontend, FrontEndKind::headless);
  EXPECT_EQ(r.settings.adapter, AdapterKind::cga);
  EXPECT_TRUE(r.settings.raw_codepage);
  EXPECT_EQ(r.settings.drives[0], "/tmp");
  EXPECT_EQ(r.settings.drives[2], "/");
  EXPECT_EQ(r.settings.keys.size(), 4u);  // a press and a release for each key
  EXPECT_EQ(r.settings.printer, "|lp");
}

TEST(Settings, BadInputIsOneLineNamingTheSetting) {
  struct Case {
    const char* entry;
    const char* starts_with;
  };
  const Case cases[] = {
      {"PC_FRONTEND=window", "PC_FRONTEND: unknown value 'window'"},
      {"PC_ADAPTER=hercules", "PC_ADAPTER: unknown value 'hercules'"},
      {"PC_CODEPAGE=latin1", "PC_CODEPAGE: unknown value 'latin1'"},
      {"PC_SPEED=fast", "PC_SPEED: unknown value 'fast' (pc or max)"},
      {"PC_KEYS=ab<Nope>", "PC_KEYS: at position 3: unknown key <Nope>"},
      {"PC_KEYS=@/nonexistent/script", "PC_KEYS: cannot read the key script file"},
      {"PC_ADAPTR=vga", "PC_ADAPTR: unknown setting"},
      {"PC_DRIVE_A=", "PC_DRIVE_A: needs a host directory"},
  };
  for (const Case& c : cases) {
    SettingsResult r = read_settings({c.entry});
    EXPECT_EQ(r.error.rfind(c.starts_with, 0), 0u) << c.entry << " gave: " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace pc
