#include <cstdio>
#include <memory>

#include "platform/frontend/headless.h"
#include "platform/frontend/screen_dump.h"
#include "platform/frontend/terminal.h"
#include "platform/pc.h"

namespace pc {

Pc::Pc(const Settings& s, const ProgramInfo& info, std::vector<std::string> args)
    : settings(s),
      machine(MachineConfig{s.adapter, s.frontend == FrontEndKind::headless || !info.uses_display
                                           ? Clock::Kind::virtual_time
                                           : Clock::Kind::real}),
      runtime(machine),
      dos(machine, runtime, settings, std::move(args), info.uses_display),
      console(machine, runtime) {
  runtime.set_error_output([this](std::string_view text) { dos.write_stdout(text); });
  runtime.set_final_hook([this] { dos.flush_stdout(); });
  // Standard input that is not redirected is the keyboard, read as the console's line input.
  dos.set_line_input([this](size_t max_chars) { return console.read_line(max_chars); });
}

int run_program(int argc, char** argv, const ProgramInfo& info, const std::function<void(Pc&)>& body) {
  SettingsResult read = read_settings_from_environment();
  if (!read.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", info.name, read.error.c_str());
    return run_status::kBadSettings;
  }
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  std::unique_ptr<FrontEnd> frontend;
  HeadlessFrontEnd* headless = nullptr;
  if (read.settings.frontend == FrontEndKind::terminal && info.uses_display) {
    std::string error;
    frontend = make_terminal_frontend(read.settings.keys, error);
    if (!frontend) {
      std::fprintf(stderr, "%s: %s\n", info.name, error.c_str());
      return run_status::kNoTerminal;
    }
  } else {
    auto h = std::make_unique<HeadlessFrontEnd>(read.settings.keys);
    headless = h.get();
    frontend = std::move(h);
  }

  auto pc = std::make_unique<Pc>(read.settings, info, std::move(args));
  pc->machine.set_frontend(frontend.get());
  int status = 0;
  std::string message;
  try {
    body(*pc);
    pc->runtime.halt(0);
  } catch (const ProgramEnd& end) {
    status = end.exit_code;
  } catch (const ScriptEnd&) {
    status = run_status::kScriptUsedUp;
  } catch (const MachineReset&) {
    status = run_status::kMachineReset;
    message = "Ctrl+Alt+Del: the virtual machine was reset; the program ended without cleaning up";
  } catch (const MachineFault& fault) {
    status = run_status::kMachineFault;
    message = "machine fault: " + fault.message;
  }
  pc->dos.flush_stdout();
  // The last frame, then the front-end lets go of the terminal.
  frontend->present(pc->machine);
  pc->machine.set_frontend(nullptr);
  std::string snap_error = headless ? headless->snap_error() : std::string{};
  frontend.reset();
  if (!message.empty()) std::fprintf(stderr, "%s: %s\n", info.name, message.c_str());
  if (!read.settings.screen_out.empty()) {
    std::string error = write_screen(pc->machine, read.settings.screen_out);
    if (!error.empty()) std::fprintf(stderr, "%s: PC_SCREEN_OUT: %s\n", info.name, error.c_str());
  }
  if (!snap_error.empty()) std::fprintf(stderr, "%s: <Snap>: %s\n", info.name, snap_error.c_str());
  return status;
}

}  // namespace pc
