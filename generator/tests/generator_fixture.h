#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator/commands.h"
#include "generator/field_file.h"
#include "platform/frontend/headless.h"
#include "platform/frontend/key_script.h"
#include "platform/pc.h"
#include "screenlib/screenlib.h"

namespace generator::testing {

// A fresh directory that is the working directory while the test runs.
struct TempDir {
  TempDir() : old(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gen-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    std::filesystem::current_path(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(old, ec);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path old;
  std::filesystem::path path;
};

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
    pc::ParsedScript parsed = pc::parse_key_script(script);
    if (parsed.error) throw std::runtime_error("bad test script: " + parsed.error->message);
    frontend = std::make_unique<pc::HeadlessFrontEnd>(parsed.items);
    pc.machine.set_frontend(frontend.get());
  }
  bool script_used_up() const { return frontend == nullptr || frontend->script_used_up(); }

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

  TempDir dir;
  pc::Pc pc;
  screenlib::ScreenLib lib;
  std::unique_ptr<pc::HeadlessFrontEnd> frontend;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Row y (1-25) of a 4000-byte cell image, characters only.
inline std::string RowOf(const std::string& image, int y, int x = 1, int n = 80) {
  std::string s;
  for (int i = 0; i < n; ++i) s += image[static_cast<std::size_t>((y - 1) * 160 + (x - 1 + i) * 2)];
  return s;
}

}  // namespace generator::testing
