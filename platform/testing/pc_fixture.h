#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/headless.h"
#include "platform/pc.h"
#include "platform/testing/key_scripts.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/video_cells.h"

namespace pc::testing {

inline Settings headless_settings(AdapterKind adapter = AdapterKind::vga) {
  Settings s;
  s.frontend = FrontEndKind::headless;
  s.adapter = adapter;
  return s;
}

// A whole virtual PC in the test's own process, in a fresh working directory,
// keys typed by a script, so that a test can look at the machine (vectors, the
// exit chain, the screen) after a program has ended.
struct PcFixture {
  explicit PcFixture(const char* name = "test", AdapterKind adapter = AdapterKind::vga)
      : pc(headless_settings(adapter), ProgramInfo{name}, {}) {}
  ~PcFixture() { pc.machine.set_frontend(nullptr); }
  PcFixture(const PcFixture&) = delete;
  PcFixture& operator=(const PcFixture&) = delete;

  void type(const std::string& script) {
    frontend = std::make_unique<HeadlessFrontEnd>(script_for_test(script));
    pc.machine.set_frontend(frontend.get());
  }
  // Everything typed has been taken (see HeadlessFrontEnd::script_used_up).
  bool script_used_up() { return frontend == nullptr || frontend->script_used_up(); }

  // Runs `body` as run_program does and returns the exit status; the message
  // run_program would print is kept in `message`.
  int run(const std::function<void(Pc&)>& body) {
    try {
      body(pc);
      pc.runtime.halt(0);
    } catch (...) {
      return exit_status_of_current_exception(message);
    }
  }

  uint8_t char_at(int x, int y) const { return testing::char_at(pc.machine, x, y); }
  std::string text(int x, int y, int n) const { return text_at(pc.machine, x, y, n); }
  void put_text(int x, int y, const std::string& s) { testing::put_text(pc.machine, x, y, s); }
  std::vector<uint8_t> screen_bytes() const { return testing::screen_bytes(pc.machine); }

  // The working directory while the test runs; made before the PC, whose DOS
  // takes its current directory at the start.
  TempCurrentDir dir;
  Pc pc;
  std::unique_ptr<HeadlessFrontEnd> frontend;
  std::string message;
};

}  // namespace pc::testing
