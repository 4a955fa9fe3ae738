#include "platform/runtime/runtime.h"

#include <dlfcn.h>

#include <cstdio>

namespace pc {

FarPtr Runtime::register_exit_proc(std::string name, std::function<void()> proc) {
  return machine_.vectors().register_program(std::move(name),
                                             [proc = std::move(proc)](Registers&) { proc(); });
}

FarPtr Runtime::location_of(const void* code_address) {
  // Counted from the start of the loaded image (program or module) holding the code.
  Dl_info info{};
  const char* base = nullptr;
  if (dladdr(code_address, &info) != 0) base = static_cast<const char*>(info.dli_fbase);
  const char* at = static_cast<const char*>(code_address);
  auto offset = base ? static_cast<uint64_t>(at - base) : reinterpret_cast<uintptr_t>(at);
  return FarPtr{static_cast<uint16_t>(offset >> 16), static_cast<uint16_t>(offset)};
}

std::string Runtime::error_message(uint16_t code, FarPtr where) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03u at %04X:%04X.\r\n", code, where.seg, where.off);
  return text;
}

void Runtime::run_error(uint16_t code) {
  FarPtr where = location_of(__builtin_return_address(0));
  run_error(code, where);
}

void Runtime::run_error(uint16_t code, FarPtr where) {
  // An error inside an exit procedure ends the chain it is running, as on the PC;
  // a nil place would read as a normal end, so keep a non-nil one.
  error_addr_ = where.is_nil() ? FarPtr{0, 1} : where;
  halt(code);
}

void Runtime::halt(uint16_t code) {
  exit_code_ = code;
  if (!halting_) {
    halting_ = true;
    // Each procedure unlinks itself by putting back the head it saved.
    while (!exit_proc_.is_nil()) {
      FarPtr proc = exit_proc_;
      exit_proc_ = FarPtr{};
      Registers regs;
      machine_.vectors().call(proc, regs);
    }
    if (!error_addr_.is_nil() && error_output_) error_output_(error_message(exit_code_, error_addr_));
    if (final_hook_) final_hook_();
  }
  if (end_hook_) end_hook_(exit_code_);
  throw ProgramEnd{exit_code_};
}

}  // namespace pc
