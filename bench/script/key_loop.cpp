// The benchmark's subject program: it reads keys until the key script is used
// up, doing nothing with them, so that what a run costs is the platform's.
#include "platform/pc.h"

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, {"script_key_loop"}, [](pc::Pc& pc) {
    for (;;) pc.console.read_key();
  });
}
