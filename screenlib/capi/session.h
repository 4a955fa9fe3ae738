#pragma once
// The one running platform of a Pascal program and the guard every C entry point
// runs its C++ body in.
#include <cfenv>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/pc.h"
#include "screenlib/capi/tessella_pc.h"
#include "screenlib/screenlib.h"

namespace tessella_capi {

// What a Pascal program runs on. The C interface has no handle to pass, and the
// Pascal units are single instances themselves, so the session is the library's
// one piece of static state, reached only through current_session().
struct PascalSession {
  std::unique_ptr<pc::ProgramSession> run;
  std::unique_ptr<screenlib::ScreenLib> lib;
  tessella_pc_halt_proc halt = nullptr;
  int users = 0;
  // Set once the program has begun to end inside a call; a second end met while
  // the caller's exit procedures run goes straight to the shutdown.
  bool ending = false;
};

// Null before the start and after the shutdown.
PascalSession* current_session();

// Ends the program from inside a call: the caller's Halt for the program's own
// end (so its exit procedures run), else the shutdown and the process exit.
[[noreturn]] void end_inside_call(bool program_end, int status, const std::string& message);

// Pascal code runs with floating-point exceptions unmasked, C++ code expects them
// masked: the caller's environment is kept aside for the length of one call.
class CallerFloatEnvironment {
 public:
  CallerFloatEnvironment() { feholdexcept(&saved_); }
  ~CallerFloatEnvironment() { restore(); }
  CallerFloatEnvironment(const CallerFloatEnvironment&) = delete;
  CallerFloatEnvironment& operator=(const CallerFloatEnvironment&) = delete;
  void restore() {
    if (held_) fesetenv(&saved_);
    held_ = false;
  }

 private:
  fenv_t saved_{};
  bool held_ = true;
};

// Runs `body(session)` and returns its result; value-initialised when there is no
// session. No exception leaves: every way the program can end inside the body is
// caught here and ended through end_inside_call, with no C++ frame left to unwind.
template <typename Body>
auto guarded(Body&& body) -> decltype(body(std::declval<PascalSession&>())) {
  using Result = decltype(body(std::declval<PascalSession&>()));
  PascalSession* session = current_session();
  if (session == nullptr || !session->run || session->run->finished()) {
    if constexpr (std::is_void_v<Result>)
      return;
    else
      return Result{};
  }
  bool program_end = false;
  int status = 0;
  std::string message;
  {
    CallerFloatEnvironment float_environment;
    try {
      return body(*session);
    } catch (const pc::ProgramEnd& end) {
      program_end = true;
      status = end.exit_code;
    } catch (...) {
      status = pc::exit_status_of_current_exception(message);
    }
  }
  end_inside_call(program_end, status, message);
}

// A Pascal string argument as the library takes it.
inline std::string_view bytes_of(const uint8_t* bytes, uint32_t len) {
  return bytes == nullptr ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(bytes), len);
}

}  // namespace tessella_capi
