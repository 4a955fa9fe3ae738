/*
 * Squares 4 through a second module, shows the result and waits for a key. Stop ends the process,
 * so it comes last.
 */
#include "platform/pc.h"
#include "squaredemo/square_module.h"

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, {"squaredemo"}, [](pc::Pc& pc) {
    square::SquareModule second(pc.machine);
    pc.console.clr_scr();
    int16_t x = 0;
    second.Square(4, x);
    pc.console.write("The square of 4 is ");
    pc.console.write_int(x);
    pc.console.write_line();
    pc.console.write("Press any key to continue.");
    pc.console.read_key();
    second.Stop();
  });
}
