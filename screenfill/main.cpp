/*
 * Hands the screen fill to the platform's program runner as its body.
 */
#include "platform/pc.h"
#include "screenfill/screenfill.h"

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, {"screenfill"}, [](pc::Pc& pc) { screenfill::RunScreenFill(pc); });
}
