/*
 * Starts the sprite program with a state that main owns and lends by reference.
 */
#include "xorsprite/xorsprite.h"

int main(int argc, char** argv) {
  xorsprite::XorSprite state;
  return pc::run_program(argc, argv, {"xorsprite"},
                         [&state](pc::Pc& pc) { xorsprite::RunXorSprite(pc, state); });
}
