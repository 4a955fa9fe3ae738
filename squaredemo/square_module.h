#pragma once
#include <cstdint>

#include "platform/console/console.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"

namespace square {

// The second module: built on its own (a shared library) with a run-time and a
// console part of its own. Constructing it is the module's start-up, which must
// come before the first call into it; Stop is its program end.
class SquareModule {
 public:
  explicit SquareModule(pc::Machine& machine);

  // R := N * N, keeping the low 16 bits of the signed product (no overflow check).
  void Square(int16_t n, int16_t& r) const;

  // Runs this module's exit procedures and ends the process; the caller's own
  // run-time end never runs.
  [[noreturn]] void Stop();

 private:
  pc::Runtime runtime_;
  pc::Console console_;
};

}  // namespace square
