#include "screenlib/capi/session.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace tessella_capi {
namespace {

std::unique_ptr<PascalSession>& session_slot() {
  static std::unique_ptr<PascalSession> session;
  return session;
}

void install_session(std::unique_ptr<PascalSession> session) { session_slot() = std::move(session); }

// The processor's fault signals. A Pascal run-time turns them into run-time
// errors (200 for a division by zero) that end the program through its exit
// procedures and so through the platform's shutdown, which restores the terminal.
constexpr int kFaultSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};

struct FaultHandlers {
  struct sigaction handlers[std::size(kFaultSignals)]{};
};

FaultHandlers callers_fault_handlers() {
  FaultHandlers saved;
  for (size_t i = 0; i < std::size(kFaultSignals); ++i) {
    // A handler that cannot be read counts as none: the front-end's stays.
    if (sigaction(kFaultSignals[i], nullptr, &saved.handlers[i]) != 0) saved.handlers[i] = {};
  }
  return saved;
}

// Gives the caller's own handlers back after the front-end has put in its
// terminal-restoring ones; a caller without a handler keeps the front-end's.
void hand_back_fault_handlers(const FaultHandlers& saved) {
  for (size_t i = 0; i < std::size(kFaultSignals); ++i) {
    const struct sigaction& h = saved.handlers[i];
    bool own = (h.sa_flags & SA_SIGINFO) != 0 || (h.sa_handler != SIG_DFL && h.sa_handler != SIG_IGN);
    // Only a signal number the system does not know makes this fail, and these
    // are the processor's own.
    if (own && sigaction(kFaultSignals[i], &h, nullptr) != 0) std::perror("sigaction");
  }
}

std::string program_name(int32_t argc, char** argv) {
  if (argc < 1 || argv == nullptr || argv[0] == nullptr) return "program";
  const char* name = argv[0];
  if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
  return name;
}

// Ends the run and drops the session: later calls find none and do nothing.
int shut_down(PascalSession& session, int status, const std::string& message) {
  int result = session.run->finish(status, message);
  session_slot().reset();
  std::fflush(stdout);
  std::fflush(stderr);
  return result;
}

// Runs the platform's exit procedures once: the end of a program that did not
// end inside the platform (its own Halt, the end of its main block).
void run_platform_exit(pc::Runtime& runtime, int32_t code, const void* error_address) {
  CallerFloatEnvironment float_environment;
  try {
    if (error_address != nullptr) {
      runtime.run_error(static_cast<uint16_t>(code), pc::Runtime::location_of(error_address));
    } else {
      runtime.halt(static_cast<uint16_t>(code));
    }
  } catch (const pc::ProgramEnd&) {
    // The end this was asked for.
  } catch (...) {
    // The program is ending already; the shutdown that follows still runs.
  }
}

}  // namespace

PascalSession* current_session() { return session_slot().get(); }

void end_inside_call(bool program_end, int status, const std::string& message) {
  PascalSession* session = current_session();
  if (program_end && session != nullptr && session->halt != nullptr && !session->ending) {
    session->ending = true;
    session->halt(status);
    session = current_session();
  }
  if (session != nullptr) status = shut_down(*session, status, message);
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace tessella_capi

using tessella_capi::current_session;
using tessella_capi::PascalSession;

extern "C" {

int32_t tessella_pc_start(int32_t interface_version, int32_t argc, char** argv, tessella_pc_halt_proc halt) {
  std::string name = tessella_capi::program_name(argc, argv);
  if (interface_version != TESSELLA_PC_INTERFACE_VERSION) {
    std::fprintf(
        stderr,
        "%s: compiled with the Tessella units of interface version %d, but libtessella_pc is version %d: "
        "recompile the program with the units installed beside this library\n",
        name.c_str(), static_cast<int>(interface_version), TESSELLA_PC_INTERFACE_VERSION);
    return pc::run_status::kBadSettings;
  }
  if (PascalSession* running = current_session()) {
    ++running->users;
    return 0;
  }
  tessella_capi::CallerFloatEnvironment float_environment;
  int status = 0;
  try {
    pc::ProgramInfo info;
    info.name = name.c_str();
    tessella_capi::FaultHandlers callers = tessella_capi::callers_fault_handlers();
    std::unique_ptr<pc::ProgramSession> run = pc::ProgramSession::start(argc, argv, info, status);
    if (!run) return status;
    tessella_capi::hand_back_fault_handlers(callers);
    auto session = std::make_unique<PascalSession>();
    // The library start-up reads the video mode, as it does before any program code.
    session->lib = std::make_unique<screenlib::ScreenLib>(run->pc());
    session->run = std::move(run);
    session->halt = halt;
    session->users = 1;
    tessella_capi::install_session(std::move(session));
    return 0;
  } catch (...) {
    std::string message;
    status = pc::exit_status_of_current_exception(message);
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
    return status;
  }
}

void tessella_pc_run_error(int32_t code, const void* error_address) {
  PascalSession* session = current_session();
  if (session == nullptr || session->run->finished()) return;
  tessella_capi::run_platform_exit(session->run->pc().runtime, code, error_address);
}

int32_t tessella_pc_shutdown(int32_t exit_code) {
  PascalSession* session = current_session();
  if (session == nullptr) return exit_code;
  if (--session->users > 0) return exit_code;
  tessella_capi::run_platform_exit(session->run->pc().runtime, exit_code, nullptr);
  return tessella_capi::shut_down(*session, exit_code, {});
}

int32_t tessella_pc_io_result(void) {
  return tessella_capi::guarded([](PascalSession& s) -> int32_t { return s.run->pc().runtime.io_result(); });
}

}  // extern "C"
