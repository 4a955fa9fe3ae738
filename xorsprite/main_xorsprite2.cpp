/*
 * Passes RunXorSprite2 a state that lives in main and outlasts the run.
 */
#include "xorsprite/xorsprite2.h"

int main(int argc, char** argv) {
  xorsprite2::XorSprite2 state;
  return pc::run_program(argc, argv, {"xorsprite2"},
                         [&state](pc::Pc& pc) { xorsprite2::RunXorSprite2(pc, state); });
}
