#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/frontend/headless.h"
#include "platform/input/key_script.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "platform/testing/key_scripts.h"
#include "screenlib/library_layers.h"
#include "screenlib/screenlib.h"

namespace screenlib::testing {

// The layers the library stands on, keys typed by a script, and the library.
struct LibFixture : LibraryLayers {
  explicit LibFixture(pc::AdapterKind adapter = pc::AdapterKind::vga) : LibraryLayers(adapter) {}

  void type(const std::string& script) {
    frontend = std::make_unique<pc::HeadlessFrontEnd>(pc::testing::script_for_test(script));
    machine.set_frontend(frontend.get());
  }
  // Insert mode as the keyboard flags and the library's copy of them show it
  // (the library reads the flags only while it waits for a key).
  void set_insert(bool on) {
    lib.InsertOn = on;
    uint8_t s = machine.bda8(pc::bda::kShiftState);
    machine.set_bda8(pc::bda::kShiftState, static_cast<uint8_t>(on ? (s | 0x80) : (s & ~0x80)));
  }

  uint32_t video() const { return uint32_t{machine.text_segment()} << 4; }
  uint8_t cell(int x, int y, int which, int page = 0) const {
    return machine.memory().read8(video() +
                                  static_cast<uint32_t>(page * 4096 + (y - 1) * 160 + (x - 1) * 2 + which));
  }
  uint8_t char_at(int x, int y) const { return cell(x, y, 0); }
  uint8_t attr_at(int x, int y) const { return cell(x, y, 1); }
  // Characters of columns x .. x + n - 1 of row y.
  std::string text(int x, int y, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(char_at(x + i, y));
    return s;
  }
  void fill_screen(uint8_t ch, uint8_t attr) {
    for (uint32_t i = 0; i < 2000; ++i) {
      machine.memory().write8(video() + i * 2, ch);
      machine.memory().write8(video() + i * 2 + 1, attr);
    }
  }
  size_t tones_of(uint32_t hz) const {
    size_t n = 0;
    for (const auto& t : machine.speaker().tones()) n += t.hz == hz ? 1 : 0;
    return n;
  }

  std::unique_ptr<pc::HeadlessFrontEnd> frontend;
};

}  // namespace screenlib::testing
