#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator/commands.h"
#include "generator/field_file.h"
#include "platform/frontend/headless.h"
#include "platform/input/key_script.h"
#include "platform/testing/key_scripts.h"
#include "platform/pc.h"
#include "platform/testing/run_program_for_test.h"
#include "screenlib/screenlib.h"

namespace generator::testing {

using pc::testing::read_file;
using pc::testing::TempCurrentDir;
using pc::testing::write_file;

inline pc::Settings HeadlessSettings() {
  pc::Settings s;
  s.frontend = pc::FrontEndKind::headless;
  return s;
}

// The virtual PC and the library, with keys typed by a script, in a fresh
// working directory.
struct GenFixture {
  GenFixture() : pc(HeadlessSettings(), pc::ProgramInfo{"tessella"}, {}), lib(pc) {}

  void type(const std::string& script) {
    frontend = std::make_unique<pc::HeadlessFrontEnd>(pc::testing::script_for_test(script));
    pc.machine.set_frontend(frontend.get());
  }
  bool script_used_up() { return frontend == nullptr || frontend->script_used_up(); }

  std::uint32_t video() const { return std::uint32_t{pc.machine.text_segment()} << 4; }
  std::uint8_t char_at(int x, int y) const {
    return pc.machine.memory().read8(video() + static_cast<std::uint32_t>((y - 1) * 160 + (x - 1) * 2));
  }
  std::string text(int x, int y, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(char_at(x + i, y));
    return s;
  }
  void put_text(int x, int y, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      pc.machine.memory().write8(
          video() + static_cast<std::uint32_t>((y - 1) * 160 + (x - 1 + static_cast<int>(i)) * 2),
          static_cast<std::uint8_t>(s[i]));
    }
  }
  std::vector<std::uint8_t> screen_bytes() const {
    std::vector<std::uint8_t> bytes(4000);
    for (std::uint32_t i = 0; i < 4000; ++i) bytes[i] = pc.machine.memory().read8(video() + i);
    return bytes;
  }

  // The working directory while the test runs.
  TempCurrentDir dir;
  pc::Pc pc;
  screenlib::ScreenLib lib;
  std::unique_ptr<pc::HeadlessFrontEnd> frontend;
};

// Row y (1-25) of a 4000-byte cell image, characters only.
inline std::string RowOf(const std::string& image, int y, int x = 1, int n = 80) {
  std::string s;
  for (int i = 0; i < n; ++i) s += image[static_cast<std::size_t>((y - 1) * 160 + (x - 1 + i) * 2)];
  return s;
}

}  // namespace generator::testing
