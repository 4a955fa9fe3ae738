#include <cxxabi.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <typeinfo>

#include "platform/frontend/headless.h"
#include "platform/frontend/screen_dump.h"
#include "platform/pc.h"
#if defined(__EMSCRIPTEN__)
#include "platform/frontend/web/web_frontend.h"
#else
#include "platform/frontend/sdl/window_module.h"
#include "platform/frontend/terminal.h"
#endif
#include "platform/program_help.h"

namespace pc {

Pc::Pc(const Settings& s, const ProgramInfo& info, std::vector<std::string> args)
    : settings(s),
      machine(MachineConfig{s.adapter,
                            s.frontend == FrontEndKind::headless || !info.uses_display
                                ? Clock::Kind::virtual_time
                                : Clock::Kind::real,
                            s.paced}),
      runtime(machine),
      dos(machine, runtime, settings.dos, std::move(args), info.uses_display),
      console(machine, runtime) {
  // A front-end ending the run (the window's close button) ends the program as
  // Halt does, so that its exit procedures run.
  machine.set_host_end_handler([this](int status) { runtime.halt_by_host(static_cast<uint16_t>(status)); });
  runtime.set_error_output([this](std::string_view text) { dos.write_stdout(text); });
  runtime.set_final_hook([this] { dos.flush_stdout(); });
  // Standard input that is not redirected is the keyboard, read as the console's line input.
  dos.set_line_input([this](size_t max_chars) { return console.read_line(max_chars); });
}

std::unique_ptr<ProgramSession> ProgramSession::start(int argc, char** argv, const ProgramInfo& info,
                                                      int& status) {
  // A write past the file-size limit (ulimit -f) fails with EFBIG and is
  // reported where it happens, as a full disk is, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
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
  // The script is held once, by the front-end that plays it.
  KeyScript script = std::move(read.settings.keys);
  read.settings.keys = KeyScript{};
  if (read.settings.frontend != FrontEndKind::headless && info.uses_display) {
    std::string error;
#if defined(__EMSCRIPTEN__)
    // In the browser build the page is the display, whichever was asked for.
    session->frontend_ = make_web_frontend(std::move(script), read.settings.adapter, error);
#else
    if (read.settings.frontend == FrontEndKind::sdl)
      session->frontend_ = open_window_frontend(std::move(script), info.name, read.settings.adapter, error);
    else
      session->frontend_ = make_terminal_frontend(std::move(script), error, read.settings.terminal_graphics);
#endif
    if (!session->frontend_) {
      std::fprintf(stderr, "%s: %s\n", info.name, error.c_str());
      status = run_status::kNoTerminal;
      return nullptr;
    }
  } else {
    session->frontend_ = std::make_unique<HeadlessFrontEnd>(std::move(script));
  }
  session->pc_ = std::make_unique<Pc>(read.settings, info, std::move(args));
  session->pc_->machine.set_frontend(session->frontend_.get());
  status = 0;
  return session;
}

// Defined here because the header only forward-declares FrontEnd, and unique_ptr needs the full
// type to delete it. Members go in reverse order, the Pc before the front-end.
ProgramSession::~ProgramSession() = default;

int ProgramSession::finish(int status, const std::string& message) {
  if (finished_) return status;
  finished_ = true;
  pc_->dos.flush_stdout();
  // The last frame, then the front-end lets go of the terminal.
  std::vector<std::string> errors = frontend_->finish(pc_->machine);
  pc_->machine.set_frontend(nullptr);
  frontend_.reset();
  if (!message.empty()) std::fprintf(stderr, "%s: %s\n", name_.c_str(), message.c_str());
  const std::string& screen_out = pc_->settings.screen_out;
  if (!screen_out.empty()) {
    // A run that ran out of memory still leaves its screen when it can.
    try {
      std::string error = write_screen(pc_->machine, screen_out);
      if (!error.empty()) std::fprintf(stderr, "%s: PC_SCREEN_OUT: %s\n", name_.c_str(), error.c_str());
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "%s: PC_SCREEN_OUT: cannot write %s: out of memory\n", name_.c_str(),
                   screen_out.c_str());
    }
  }
  for (const std::string& error : errors) std::fprintf(stderr, "%s: %s\n", name_.c_str(), error.c_str());
  return status;
}

namespace {
// The name of a type as the source spells it (std::out_of_range).
std::string readable_type_name(const std::type_info* type) {
  if (type == nullptr) return "an unknown type";
  int status = 0;
  // The demangled name is a malloc buffer, hence the free below, which accepts null.
  // "St12out_of_range" becomes "std::out_of_range"; when demangling fails, the raw name is used.
  char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  std::string readable = status == 0 && name != nullptr ? name : type->name();
  std::free(name);
  return readable;
}
}  // namespace

int exit_status_of_current_exception(std::string& message) {
  try {
    throw;
  } catch (const ProgramEnd& end) {
    return end.exit_code;
  } catch (const ScriptEnd&) {
    message = "the key script is used up and the program waits for input";
    return run_status::kScriptUsedUp;
  } catch (const HostEnd& end) {
    return end.status;
  } catch (const MachineReset&) {
    message = "Ctrl+Alt+Del: the virtual machine was reset; the program ended without cleaning up";
    return run_status::kMachineReset;
  } catch (const MachineFault& fault) {
    message = "machine fault: " + fault.message;
    return run_status::kMachineFault;
  } catch (const std::bad_alloc&) {
    // Saying so must not need much memory itself: the unwinding has given back
    // what the program held, and the last resort fits a string's own buffer.
    try {
      message = "internal error: out of memory (std::bad_alloc)";
    } catch (const std::bad_alloc&) {
      message = "out of memory";
    }
    return run_status::kInternalError;
  } catch (const std::exception& e) {
    message = "internal error: " + readable_type_name(&typeid(e)) + ": " + e.what();
    return run_status::kInternalError;
  } catch (...) {
#if defined(__EMSCRIPTEN__)
    // Emscripten's exceptions cannot tell the type of the one being handled.
    const std::type_info* type = nullptr;
#else
    const std::type_info* type = abi::__cxa_current_exception_type();
#endif
    message = "internal error: an exception of type " + readable_type_name(type);
    return run_status::kInternalError;
  }
}

int run_program(int argc, char** argv, const ProgramInfo& info, const std::function<void(Pc&)>& body) {
  int status = 0;
  if (answer_help_or_version(argc, argv, info.name, status)) return status;
  try {
    std::unique_ptr<ProgramSession> session = ProgramSession::start(argc, argv, info, status);
    if (!session) return status;
    std::string message;
    try {
      body(session->pc());
      session->pc().runtime.halt(0);
    } catch (...) {
      status = exit_status_of_current_exception(message);
    }
    return session->finish(status, message);
  } catch (...) {
    // The platform itself failed: starting (no memory for the machine), or
    // shutting down. What was started has been taken down on the way here.
    std::string message;
    status = exit_status_of_current_exception(message);
    std::fprintf(stderr, "%s: %s\n", info.name, message.c_str());
    return status;
  }
}

}  // namespace pc
