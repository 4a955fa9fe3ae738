#pragma once
// The one running platform of a Pascal program and the guard every C entry point
// runs its C++ body in.
#include <cfenv>
#include <cstdint>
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

#if defined(__x86_64__) && defined(__GNUC__)
// The x87 and SSE floating-point state, held and put back here: the two calls
// of <cfenv> would be all the library takes from the C maths library, and
// loading that costs every program's start some 0.1 ms.
struct FloatEnvironment {
  struct X87 {  // as FNSTENV stores it in 32-bit protected mode
    uint16_t control, reserved1, status, reserved2, tags, reserved3;
    uint32_t instruction;
    uint16_t code_segment, opcode;
    uint32_t operand;
    uint16_t data_segment, reserved4;
  } x87;
  uint32_t mxcsr;
};
static_assert(sizeof(FloatEnvironment::X87) == 28);

// Keeps the environment in `saved`, then masks every exception and clears
// every flag, x87 and SSE.
inline void hold_float_environment(FloatEnvironment& saved) {
  // Storing the x87 environment masks its exceptions too.
  asm volatile("fnstenv %0\n\tstmxcsr %1\n\tfnclex" : "=m"(saved.x87), "=m"(saved.mxcsr));
  uint32_t mxcsr = (saved.mxcsr | 0x1f80u) & ~0x3fu;
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

// Puts back the held masks, precision, rounding and flags (and the SSE
// register whole); the x87 registers' tags stay as they are now.
inline void put_back_float_environment(const FloatEnvironment& saved) {
  constexpr uint16_t kFlags = 0x3f;                      // the exceptions, in either word
  constexpr uint16_t kControl = kFlags | 0x300 | 0xc00;  // masks, precision, rounding
  FloatEnvironment::X87 now{};
  asm volatile("fnstenv %0" : "=m"(now));
  now.control = static_cast<uint16_t>((now.control & ~kControl) | (saved.x87.control & kControl));
  now.status = static_cast<uint16_t>((now.status & ~kFlags) | (saved.x87.status & kFlags));
  asm volatile("fldenv %0\n\tldmxcsr %1" : : "m"(now), "m"(saved.mxcsr));
}
#else
using FloatEnvironment = fenv_t;
inline void hold_float_environment(FloatEnvironment& saved) { feholdexcept(&saved); }
inline void put_back_float_environment(const FloatEnvironment& saved) { fesetenv(&saved); }
#endif

// Pascal code runs with floating-point exceptions unmasked, C++ code expects them
// masked: the caller's environment is kept aside for the length of one call.
class CallerFloatEnvironment {
 public:
  CallerFloatEnvironment() { hold_float_environment(saved_); }
  ~CallerFloatEnvironment() { restore(); }
  CallerFloatEnvironment(const CallerFloatEnvironment&) = delete;
  CallerFloatEnvironment& operator=(const CallerFloatEnvironment&) = delete;
  void restore() {
    if (held_) put_back_float_environment(saved_);
    held_ = false;
  }

 private:
  FloatEnvironment saved_{};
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
