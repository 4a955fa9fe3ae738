#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/frontend/headless.h"
#include "platform/pc.h"
#include "platform/testing/key_scripts.h"

namespace kbdemos::test {

// A whole virtual PC in the test's own process, keys from a script, so that a test
// can look at the machine (vectors, exit chain) after a program has ended.
struct DemoRun {
  static pc::Settings HeadlessSettings() {
    pc::Settings s;
    s.frontend = pc::FrontEndKind::headless;
    return s;
  }

  explicit DemoRun(const std::string& script) {
    frontend = std::make_unique<pc::HeadlessFrontEnd>(pc::testing::script_for_test(script));
    pc.machine.set_frontend(frontend.get());
  }
  ~DemoRun() { pc.machine.set_frontend(nullptr); }
  DemoRun(const DemoRun&) = delete;
  DemoRun& operator=(const DemoRun&) = delete;

  // Runs `body` as run_program does and returns the exit status.
  int run(const std::function<void(pc::Pc&)>& body) {
    try {
      body(pc);
      pc.runtime.halt(0);
    } catch (const pc::ProgramEnd& end) {
      return end.exit_code;
    } catch (const pc::ScriptEnd&) {
      return pc::run_status::kScriptUsedUp;
    } catch (const pc::MachineReset&) {
      return pc::run_status::kMachineReset;
    }
  }

  pc::Settings settings = HeadlessSettings();
  pc::Pc pc{settings, pc::ProgramInfo{"kbdemos_test"}, {}};
  std::unique_ptr<pc::HeadlessFrontEnd> frontend;
};

}  // namespace kbdemos::test
