#include "squaredemo/square_module.h"

namespace square {

SquareModule::SquareModule(pc::Machine& machine) : runtime_(machine), console_(machine, runtime_) {}

void SquareModule::Square(int16_t n, int16_t& r) const {
  // The product is formed in 32 bits and cut to 16, as 16-bit IMUL leaves it.
  r = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(n) * n));
}

void SquareModule::Stop() {
  // The stop routine has no exit code of its own to hand on; a clean end is 0.
  runtime_.halt(0);
}

}  // namespace square
