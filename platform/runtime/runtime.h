#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/machine/far_ptr.h"
#include "platform/machine/machine.h"

namespace pc {

// Thrown by Runtime::halt once the exit procedures have run: unwinds the program
// back to run_program, which shuts the platform down and exits with the code.
struct ProgramEnd {
  int exit_code = 0;
};

// Run-time error numbers the platform raises.
namespace rterr {
inline constexpr uint16_t kFileNotFound = 2;
inline constexpr uint16_t kPathNotFound = 3;
inline constexpr uint16_t kTooManyFiles = 4;
inline constexpr uint16_t kAccessDenied = 5;
inline constexpr uint16_t kInvalidDrive = 15;
inline constexpr uint16_t kDiskRead = 100;
inline constexpr uint16_t kDiskWrite = 101;
inline constexpr uint16_t kNotAssigned = 102;
inline constexpr uint16_t kNotOpen = 103;
inline constexpr uint16_t kNotOpenForInput = 104;
inline constexpr uint16_t kNotOpenForOutput = 105;
inline constexpr uint16_t kInvalidNumber = 106;
inline constexpr uint16_t kDeviceWriteFault = 160;
inline constexpr uint16_t kDivisionByZero = 200;
inline constexpr uint16_t kRangeCheck = 201;
inline constexpr uint16_t kStackOverflow = 202;
inline constexpr uint16_t kFloatOverflow = 205;
inline constexpr uint16_t kInvalidFloat = 207;
}  // namespace rterr

// The program run-time: the exit-procedure chain, the exit code and error address,
// Halt and run-time errors, and the pending I/O status of unguarded operations.
class Runtime {
 public:
  explicit Runtime(Machine& machine) : machine_(machine) {}

  // The head of the exit-procedure chain: a far pointer to code registered with the
  // machine. A module saves it, installs its own and puts the saved one back when
  // its procedure runs, exactly as on the PC.
  FarPtr exit_proc() const { return exit_proc_; }
  void set_exit_proc(FarPtr proc) { exit_proc_ = proc; }
  FarPtr register_exit_proc(std::string name, std::function<void()> proc);

  uint16_t exit_code() const { return exit_code_; }
  FarPtr error_addr() const { return error_addr_; }

  // Ends the program: runs the exit chain, writes the run-time error message when
  // there is an error address, then throws ProgramEnd (or calls the end hook).
  [[noreturn]] void halt(uint16_t code);
  // The host ends the program (its window was closed): Halt with `code`, and
  // the exit procedures can tell this end from the program's own by
  // ended_by_host().
  [[noreturn]] void halt_by_host(uint16_t code) {
    ended_by_host_ = true;
    halt(code);
  }
  bool ended_by_host() const { return ended_by_host_; }
  // A run-time error at `where` (the caller's place when left out).
  [[noreturn]] void run_error(uint16_t code, FarPtr where);
  [[noreturn]] void run_error(uint16_t code);

  // Pending status of unguarded I/O (IOResult): read-and-clear, and the raw value.
  [[nodiscard]] uint16_t io_result() {
    uint16_t r = in_out_res_;
    in_out_res_ = 0;
    return r;
  }
  uint16_t pending_io() const { return in_out_res_; }
  void set_io_error(uint16_t code) {
    if (in_out_res_ == 0) in_out_res_ = code;
  }
  void clear_io_error() { in_out_res_ = 0; }
  // A guarded operation: a pending or new failure becomes a run-time error.
  void check_io() {
    if (in_out_res_ != 0) {
      uint16_t code = in_out_res_;
      in_out_res_ = 0;
      run_error(code);
    }
  }

  // Where "Runtime error ..." goes: the platform points it at the DOS standard output.
  void set_error_output(std::function<void(std::string_view)> output) { error_output_ = std::move(output); }
  // Called after the exit chain, before the process ends (flushing files, ...).
  void set_final_hook(std::function<void()> hook) { final_hook_ = std::move(hook); }
  // What ends the process once the run-time is done; by default ProgramEnd is thrown.
  void set_end_hook(std::function<void(int)> hook) { end_hook_ = std::move(hook); }

  // "Runtime error 200 at 0000:01F3." as the run-time writes it.
  static std::string error_message(uint16_t code, FarPtr where);
  // The program location of a code address, segment counted from the program's start.
  static FarPtr location_of(const void* code_address);

  Machine& machine() { return machine_; }

 private:
  Machine& machine_;
  FarPtr exit_proc_{};
  uint16_t exit_code_ = 0;
  FarPtr error_addr_{};
  uint16_t in_out_res_ = 0;
  bool halting_ = false;
  bool ended_by_host_ = false;
  std::function<void(std::string_view)> error_output_;
  std::function<void()> final_hook_;
  std::function<void(int)> end_hook_;
};

// Integer division as the PC does it: a zero divisor is run-time error 200.
template <typename T>
T checked_div(Runtime& rt, T a, T b) {
  if (b == 0) rt.run_error(rterr::kDivisionByZero, Runtime::location_of(__builtin_return_address(0)));
  return static_cast<T>(a / b);
}
template <typename T>
T checked_mod(Runtime& rt, T a, T b) {
  if (b == 0) rt.run_error(rterr::kDivisionByZero, Runtime::location_of(__builtin_return_address(0)));
  return static_cast<T>(a % b);
}

}  // namespace pc
