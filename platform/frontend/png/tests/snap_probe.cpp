// A program for the picture tests: a red full block in the top left corner,
// which turns blue once a key has been read; then the program ends.
#include "platform/pc.h"

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, {"snap_probe"}, [](pc::Pc& pc) {
    pc::Machine& m = pc.machine;
    uint32_t corner = uint32_t{m.text_segment()} << 4;
    m.memory().write8(corner, 0xDB);
    m.memory().write8(corner + 1, 0x0C);
    pc.console.read_key();
    m.memory().write8(corner + 1, 0x01);
  });
}
