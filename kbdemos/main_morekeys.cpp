#include "kbdemos/morekeys.h"

int main(int argc, char** argv) {
  // The state outlives the program body: the exit chain still needs it.
  kbdemos::MoreKeysState state;
  return pc::run_program(argc, argv, {"morekeys"}, [&state](pc::Pc& pc) { kbdemos::MoreKeys(pc, state); });
}
