#include "kbdemos/shiftkeys.h"

int main(int argc, char** argv) {
  // The state outlives the program body: the exit chain still needs it.
  kbdemos::ShiftKeysState state;
  return pc::run_program(argc, argv, {"shiftkeys"}, [&state](pc::Pc& pc) { kbdemos::ShiftKeys(pc, state); });
}
