// A program for the platform's own end-to-end tests: it shows a line on the
// screen and one on standard output, reads a key (or, with "poll", tests for
// one until it comes) and ends the way its argument says: normally, or
// ("throw") by a C++ exception escaping its body.
#include <stdexcept>

#include "platform/pc.h"

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, {"platform_probe"}, [](pc::Pc& pc) {
    pc.console.write("Press a key to end the probe.");
    pc.dos.write_stdout("probe started\r\n");
    const std::vector<std::string>& args = pc.dos.args();
    if (!args.empty() && args[0] == "poll") {
      while (!pc.console.key_pressed()) {
      }
    }
    pc.console.read_key();
    if (!args.empty() && args[0] == "throw") throw std::out_of_range("probe");
  });
}
