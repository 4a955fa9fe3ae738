#include "kbdemos/noreboot.h"

int main(int argc, char** argv) {
  // The state outlives the program body: the exit chain still needs it.
  kbdemos::NoRebootState state;
  return pc::run_program(argc, argv, {"noreboot"}, [&state](pc::Pc& pc) { kbdemos::NoReboot(pc, state); });
}
