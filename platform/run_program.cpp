#include <cstdio>
#include <memory>

#include "platform/frontend/headless.h"
#include "platform/frontend/screen_dump.h"
#include "platform/frontend/terminal.h"
#include "platform/pc.h"

namespace pc {

Pc::Pc(const Settings& s, const ProgramInfo& info, std::vector<std::string> args)
    : settings(s),
      machine(MachineConfig{s.adapter,
                            s.frontend == FrontEndKind::headless || !info.uses_display
                                ? Clock::Kind::virtual_time
                                : Clock::Kind::real,
                            s.paced}),
      runtime(machine),
      dos(machine, runtime, settings, std::move(args), info.uses_display),
      console(machine, runtime) {
  runtime.set_error_output([this](std::string_view text) { dos.write_stdout(text); });
  runtime.set_final_hook([this] { dos.flush_stdout(); });
  // Standard input that is not redirected is the keyboard, read as the console's line input.
  dos.set_line_input([this](size_t max_chars) { return console.read_line(max_chars); });
}

std::unique_ptr<ProgramSession> ProgramSession::start(int argc, char** argv, const ProgramInfo& info,
                                                      int& status) {
  SettingsResult read = read_settings_from_environment();
  if (!read.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", info.name, read.error.c_str());
    status = run_status::kBadSettings;
    return nullptr;
  }
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  std::unique_ptr<ProgramSession> session(new ProgramSession);
  session->name_ = info.name;
  if (read.settings.frontend == FrontEndKind::terminal && info.uses_display) {
    std::string error;
    session->frontend_ = make_terminal_frontend(read.settings.keys, error);
    if (!session->frontend_) {
      std::fprintf(stderr, "%s: %s\n", info.name, error.c_str());
      status = run_status::kNoTerminal;
      return nullptr;
    }
  } else {
    auto h = std::make_unique<HeadlessFrontEnd>(read.settings.keys);
    session->headless_ = h.get();
    session->frontend_ = std::move(h);
  }
  session->pc_ = std::make_unique<Pc>(read.settings, info, std::move(args));
  session->pc_->machine.set_frontend(session->frontend_.get());
  status = 0;
  return session;
}

ProgramSession::~ProgramSession() = default;

int ProgramSession::finish(int status, const std::string& message) {
  if (finished_) return status;
  finished_ = true;
  pc_->dos.flush_stdout();
  // The last frame, then the front-end lets go of the terminal.
  frontend_->present(pc_->machine);
  pc_->machine.set_frontend(nullptr);
  std::string snap_error = headless_ ? headless_->snap_error() : std::string{};
  headless_ = nullptr;
  frontend_.reset();
  if (!message.empty()) std::fprintf(stderr, "%s: %s\n", name_.c_str(), message.c_str());
  const std::string& screen_out = pc_->settings.screen_out;
  if (!screen_out.empty()) {
    std::string error = write_screen(pc_->machine, screen_out);
    if (!error.empty()) std::fprintf(stderr, "%s: PC_SCREEN_OUT: %s\n", name_.c_str(), error.c_str());
  }
  if (!snap_error.empty()) std::fprintf(stderr, "%s: <Snap>: %s\n", name_.c_str(), snap_error.c_str());
  return status;
}

int exit_status_of_current_exception(std::string& message) {
  try {
    throw;
  } catch (const ProgramEnd& end) {
    return end.exit_code;
  } catch (const ScriptEnd&) {
    return run_status::kScriptUsedUp;
  } catch (const MachineReset&) {
    message = "Ctrl+Alt+Del: the virtual machine was reset; the program ended without cleaning up";
    return run_status::kMachineReset;
  } catch (const MachineFault& fault) {
    message = "machine fault: " + fault.message;
    return run_status::kMachineFault;
  }
}

int run_program(int argc, char** argv, const ProgramInfo& info, const std::function<void(Pc&)>& body) {
  int status = 0;
  std::unique_ptr<ProgramSession> session = ProgramSession::start(argc, argv, info, status);
  if (!session) return status;
  std::string message;
  try {
    body(session->pc());
    session->pc().runtime.halt(0);
  } catch (...) {
    // Any other exception goes on out of run_program, as it always did.
    status = exit_status_of_current_exception(message);
  }
  return session->finish(status, message);
}

}  // namespace pc
